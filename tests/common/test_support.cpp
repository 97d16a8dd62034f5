/*
 * Helpers shared by the tests. They wait on the Qt event loop until a condition holds or a
 * deadline passes, count this process's threads from /proc, and keep a scratch folder whose writes
 * create any missing parent folders. They also read fixtures and pick lines out of launch logs.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

bool waitUntil(const std::function<bool()>& done, int ms)
{
    const QDeadlineTimer deadline(ms);
    QTimer look; // wakes the wait to ask again
    // The 5 ms timer wakes WaitForMoreEvents regularly, so a condition set by another thread
    // without posting an event is still noticed.
    look.start(5);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The condition is asked once more after the loop, so a result that arrives just as the
    // deadline passes still counts.
    return done();
}

void runEventsFor(int ms)
{
    waitUntil([] { return false; }, ms);
}

int processThreads()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TempTree::TempTree() : dir_(QDir::tempPath() + QStringLiteral("/kelvaro-test-XXXXXX")) {}

QString TempTree::path(const QString& rel) const
{
    return rel.isEmpty() ? root() : root() + QLatin1Char('/') + rel;
}

QString TempTree::write(const QString& rel, const QByteArray& bytes) const
{
    QString p = path(rel);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return p;
}

QString TempTree::mkdir(const QString& rel) const
{
    QString p = path(rel);
    QDir().mkpath(p);
    return p;
}

QString fixturePath(const QString& rel)
{
    return QStringLiteral(KELVARO_FIXTURES) + QLatin1Char('/') + rel;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList launchLogLines(const QString& log, const QString& text)
{
    QStringList out;
    for (const QString& line : QString::fromUtf8(readAll(log)).split(u'\n'))
        if (line.contains(text))
            out << line.mid(line.indexOf(QStringLiteral("  ")) + 2);
    return out;
}
