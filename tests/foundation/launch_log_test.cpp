/*
 * Tests the launch log, a process-wide file named launch.log in a given folder. start opens the
 * file, first moving an oversized one to launch.old.log, and writes two header lines. write
 * appends timestamped lines, and report goes to the log, or to standard error when no log could be
 * opened. stopForTesting closes the file so that later writes are dropped. Because the state is
 * shared, each test starts and stops the log itself. The death tests check that the fatal-signal
 * and uncaught-exception handlers set up by start write their last line before the process ends.
 */
#include "foundation/launch_log.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

// The file ends with a newline, so the split leaves an empty last element, and the tests count it.
QStringList logLines(const TempTree& t)
{
    return QString::fromUtf8(readAll(t.path(QStringLiteral("launch.log")))).split(u'\n');
}

// Every stamped line opens with a date and a time to the millisecond, then two spaces.
const QRegularExpression kStamped(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  )"));

} // namespace

TEST(LaunchLog, StartLinesAndWrites)
{
    TempTree t;
    LaunchLog::write(QStringLiteral("before start")); // nothing open: nothing happens
    LaunchLog::start(t.root());
    LaunchLog::write(QStringLiteral("did finish launching"));
    LaunchLog::write(QStringLiteral("two\nlines"));
    // Text after an embedded NUL is not written.
    LaunchLog::write(QStringLiteral("cut") + QChar(0) + QStringLiteral("away"));
    LaunchLog::write(QStringLiteral("after"));
    LaunchLog::stopForTesting();
    LaunchLog::write(QStringLiteral("after stop"));

    const QStringList lines = logLines(t);
    // Eight elements: two header lines, "did finish launching", two lines from "two\nlines",
    // "cut", "after" and the empty tail. Neither "before start" nor "after stop" appears.
    ASSERT_EQ(lines.size(), 8) << lines.join(u'|').toStdString();
    EXPECT_TRUE(kStamped.match(lines[0]).hasMatch());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("──────── start v")));
    EXPECT_FALSE(lines[0].contains(QStringLiteral("macOS")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("  bundle /")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("  did finish launching")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("  two")));
    // A line that follows an embedded newline carries no timestamp.
    EXPECT_EQ(lines[4], QStringLiteral("lines"));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("  cut")));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("  after")));
    EXPECT_EQ(lines[7], QString());
}

TEST(LaunchLog, LineShapes)
{
    // An empty build shows as "?", and the fields are joined with " · " before the pid.
    EXPECT_EQ(LaunchLog::firstLine(QStringLiteral("0.7.3"), QString(), QStringLiteral("Debian 12"),
                                   QStringLiteral("x86_64"), false, 42),
              QStringLiteral("──────── start v0.7.3 (?) · Debian 12 · x86_64 · pid 42"));
    // A path inside an AppTranslocation folder gets a bracketed marker; other paths are printed
    // bare.
    EXPECT_EQ(LaunchLog::secondLine(QStringLiteral("/tmp/AppTranslocation/x")),
              QStringLiteral("bundle /tmp/AppTranslocation/x  [App Translocation]"));
    EXPECT_EQ(LaunchLog::secondLine(QStringLiteral("/usr/bin/kelvaro")),
              QStringLiteral("bundle /usr/bin/kelvaro"));
}

TEST(LaunchLog, RotatesOnlyAboveTheLimit)
{
    // The limit is 256000 bytes. A log of exactly that size is kept and appended to, so
    // launch.old.log is untouched. One byte more moves it over the older file, and the new log
    // holds only the header, under 1000 bytes.
    for (const qint64 size : {qint64(256000), qint64(256001)}) {
        TempTree t;
        t.write(QStringLiteral("launch.log"), QByteArray(size, 'a'));
        t.write(QStringLiteral("launch.old.log"), "older");
        LaunchLog::start(t.root());
        LaunchLog::stopForTesting();
        const QByteArray old = readAll(t.path(QStringLiteral("launch.old.log")));
        if (size == 256000) {
            EXPECT_EQ(old, "older");
            EXPECT_GT(readAll(t.path(QStringLiteral("launch.log"))).size(), size);
        } else {
            EXPECT_EQ(old.size(), size);
            EXPECT_LT(readAll(t.path(QStringLiteral("launch.log"))).size(), 1000);
        }
    }
}

TEST(LaunchLog, AnUnwritableLogIsSaidOnceOnStandardError)
{
    TempTree t;
    t.write(QStringLiteral("file"), "x");
    testing::internal::CaptureStderr();
    // Opening fails because the folder path runs through a regular file.
    LaunchLog::start(t.path(QStringLiteral("file/sub"))); // a file where the folder should be
    LaunchLog::write(QStringLiteral("nothing"));
    LaunchLog::write(QStringLiteral("still nothing"));
    LaunchLog::report(QStringLiteral("preferences cannot be stored"));
    LaunchLog::stopForTesting();
    const QStringList lines =
        QString::fromStdString(testing::internal::GetCapturedStderr()).split(u'\n', Qt::SkipEmptyParts);

    // One line for the failed open, which names the log path and a reason, and one for the report.
    // The two dropped writes add nothing.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Kelvaro: cannot open the launch log ") +
                                    t.path(QStringLiteral("file/sub/launch.log")) + u':'))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Kelvaro: preferences cannot be stored"));
}

TEST(LaunchLog, ReportsGoToTheOpenLog)
{
    TempTree t;
    LaunchLog::start(t.root());
    testing::internal::CaptureStderr();
    LaunchLog::report(QStringLiteral("preferences cannot be stored"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string());
    LaunchLog::stopForTesting();
    // Index 2 is the first line after the two header lines.
    EXPECT_TRUE(logLines(t)[2].endsWith(QStringLiteral("  preferences cannot be stored")));
}

TEST(LaunchLogDeathTest, FatalSignalWritesOneLineAndEndsBySignal)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see the same folder
    TempTree t;
    // The handler writes its line, and the process must still end by SIGSEGV itself rather than by
    // a normal exit.
    EXPECT_EXIT(
        {
            LaunchLog::start(t.root());
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Read in the parent after the child has died, so the child's last write must already be in
    // the file.
    const QByteArray log = readAll(t.path(QStringLiteral("launch.log")));
    // The line points to where this system keeps crash reports.
    const QByteArray expected = "CRASH: fatal signal (SIGSEGV/SIGBUS/SIGILL/SIGABRT/SIGTRAP/SIGFPE) — "
                                "see journalctl and coredumpctl\n";
    // endsWith checks that the crash line is the final thing written.
    EXPECT_TRUE(log.endsWith(expected)) << log.toStdString();
}

TEST(LaunchLogDeathTest, UncaughtExceptionWritesNameAndReason)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see the same folder
    TempTree t;
    EXPECT_EXIT(
        {
            LaunchLog::start(t.root());
            std::thread([] { throw std::runtime_error("disk on fire"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const QString log = QString::fromUtf8(readAll(t.path(QStringLiteral("launch.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("  ERROR uncaught exception std::runtime_error: disk on fire\n")))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("see journalctl and coredumpctl\n")));
}
