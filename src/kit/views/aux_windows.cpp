/*
 * Keeps the windows in a static hash of QPointer, so a destroyed window reads back as null until
 * its entry is removed or replaced.
 */
#include "kit/views/aux_windows.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

QHash<QString, QPointer<QWidget>>& table()
{
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}

} // namespace

namespace AuxWindows {

QWidget* find(const QString& id)
{
    return table().value(id).data();
}

void insert(const QString& id, QWidget* window)
{
    table().insert(id, window);
}

void remove(const QString& id)
{
    table().remove(id);
}

QList<QWidget*> all()
{
    QList<QWidget*> out;
    // Skips entries whose window has been destroyed.
    for (const QPointer<QWidget>& w : std::as_const(table()))
        if (w)
            out.append(w.data());
    return out;
}

} // namespace AuxWindows
