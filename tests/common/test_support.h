#pragma once

#include "foundation/lang.h"
#include "foundation/shown_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

// A scratch folder that tests fill with small files and folders.
class TempTree {
public:
    TempTree();
    QString root() const { return dir_.path(); }
    QString path(const QString& rel) const;
    QString write(const QString& rel, const QByteArray& bytes) const;
    QString mkdir(const QString& rel) const;

private:
    QTemporaryDir dir_;
};

// A text written in UTF-8 in the source.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Each line as it reads now.
inline QStringList texts(const QList<ShownText>& lines)
{
    QStringList out;
    for (const ShownText& line : lines)
        out.append(line.text());
    return out;
}

// The interface language set for a scope, restored after it.
struct EnScope {
    explicit EnScope(bool en) : was(Lang::en()) { Lang::setEn(en); }
    ~EnScope() { Lang::setEn(was); }
    bool was;
};

// Runs the event loop until done() holds or ms pass, asleep while nothing happens; whether done()
// holds. done() is asked after every event and every few milliseconds, for what other threads set.
bool waitUntil(const std::function<bool()>& done, int ms = 10000);
// Runs the event loop for ms, asleep while nothing happens.
void runEventsFor(int ms);

// The threads this process runs now.
int processThreads();

// A file under tests/fixtures.
QString fixturePath(const QString& rel);
QByteArray readAll(const QString& path);
// The lines of a launch log that hold text, without their time stamps.
QStringList launchLogLines(const QString& log, const QString& text);

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
