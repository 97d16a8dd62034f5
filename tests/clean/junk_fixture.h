/*
 * MacHome builds its layout from the scratch root at once, and its helpers write under a kind's
 * root by taking that root's path relative to home. XdgHome reads its dirs from env on each
 * layout() call, so tests set env first.
 */
#pragma once

// Fixture homes for the junk engine: the macOS layout and the XDG layout, in a scratch folder.

#include "clean/junk_layout.h"
#include "file_helpers.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>

struct MacHome {
    TempTree t;
    JunkLayout layout = JunkLayout::forMacHome(t.root());

    // mid(home.size() + 1) also skips the slash after the home path, leaving a path relative to
    // the scratch root.
    QString rel(JunkKind kind) const { return layout.root(kind).path.mid(layout.home.size() + 1); }
    QString put(JunkKind kind, const QString& name, const QByteArray& bytes = "x") const
    {
        return t.write(rel(kind) + u'/' + name, bytes);
    }
    QString folder(JunkKind kind, const QString& name) const { return t.mkdir(rel(kind) + u'/' + name); }
};

struct XdgHome {
    TempTree t;
    QProcessEnvironment env;
    XdgDirs dirs() const { return XdgDirs::read(t.root(), env); }
    JunkLayout layout() const { return JunkLayout::forXdg(dirs()); }
};

inline QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
