/*
 * Tests RunningApps::anyFrom, which looks for a process whose executable lies inside an app bundle
 * folder by reading exe links in a proc folder, and askToQuit, which sends such processes a
 * termination signal. The first test fakes a proc tree of links; the second starts a real process
 * from a copied executable.
 */
#include "platform/running_apps.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <unistd.h>

TEST(RunningApps, ProcessesStartedFromInsideTheBundle)
{
    TempTree t;
    const QString app = t.mkdir(QStringLiteral("Applications/Notes.app"));
    t.write(QStringLiteral("Applications/Notes.app/Contents/MacOS/notes"), "x");
    t.mkdir(QStringLiteral("Applications/Other.app"));
    // Makes proc/<pid>/exe a symbolic link to exe, the shape the scan reads.
    auto process = [&](const char* pid, const QString& exe) {
        t.mkdir(QStringLiteral("proc/") + QString::fromUtf8(pid));
        symlink(
            QFile::encodeName(exe).constData(),
            QFile::encodeName(t.path(QStringLiteral("proc/%1/exe").arg(QString::fromUtf8(pid)))).constData());
    };
    process("1", QStringLiteral("/usr/sbin/init"));
    process("self", app + QStringLiteral("/Contents/MacOS/notes"));
    const QString proc = t.path(QStringLiteral("proc"));

    // The self entry points into the bundle yet isn't counted; only the numbered 4242 entry added
    // next makes anyFrom true.
    EXPECT_FALSE(RunningApps::anyFrom(app, proc));
    process("4242", app + QStringLiteral("/Contents/MacOS/notes"));
    EXPECT_TRUE(RunningApps::anyFrom(app, proc));
    EXPECT_FALSE(RunningApps::anyFrom(t.path(QStringLiteral("Applications/Other.app")), proc));
    // A bundle path that does not exist gives false, not an error.
    EXPECT_FALSE(RunningApps::anyFrom(t.path(QStringLiteral("Applications/Missing.app")), proc));
    // The live process table of this system answers too.
    EXPECT_FALSE(RunningApps::anyFrom(app));
}

TEST(RunningApps, AskToQuitSendsATermToARealProcessFromTheBundle)
{
    TempTree t;
    const QString app = t.mkdir(QStringLiteral("Applications/Sleeper.app"));
    const QString exe = t.path(QStringLiteral("Applications/Sleeper.app/Contents/MacOS/sleeper"));
    t.mkdir(QStringLiteral("Applications/Sleeper.app/Contents/MacOS"));
    // A copy of /bin/sleep inside the bundle gives a real process whose executable lies there;
    // owner-only permissions keep it runnable.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);

    EXPECT_FALSE(RunningApps::askToQuit(app)); // nothing runs from it yet
    QProcess p;
    p.start(exe, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted(5000));
    ASSERT_TRUE(RunningApps::anyFrom(app));
    EXPECT_TRUE(RunningApps::askToQuit(app));
    ASSERT_TRUE(p.waitForFinished(5000));
    // QProcess reports a process ended by a signal as CrashExit, which shows the TERM ended it
    // rather than the 30-second sleep running out.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit); // ended by the signal
    EXPECT_FALSE(RunningApps::askToQuit(t.path(QStringLiteral("Applications/Missing.app"))));
}
