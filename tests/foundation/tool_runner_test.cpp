#include "foundation/tool_runner.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kSh = QStringLiteral("/bin/sh");

ToolResult sh(const char* script, double timeout = 10)
{
    return runTool(kSh, {QStringLiteral("-c"), QString::fromUtf8(script)}, timeout);
}

bool processExists(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

} // namespace

TEST(RunTool, ResultCodesAndOutputs)
{
    struct {
        const char* script;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"echo hello", 0, "hello\n", ""},
        {"echo out; echo err >&2; exit 1", 1, "out\n", "err\n"},
        {"printf '\\377ok'", 0, "\xef\xbf\xbdok", ""},
        {"kill -9 $$", SIGKILL, "", ""},
        {"read x; echo \"[$x]\"", 0, "[]\n", ""}, // stdin is the null device
    };
    for (const auto& c : cases) {
        const ToolResult r = sh(c.script);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.script;
        EXPECT_EQ(r.err, QString::fromUtf8(c.err)) << c.script;
    }
}

TEST(RunTool, ArgumentsAreNeverInterpretedByAShell)
{
    const ToolResult r = runTool(QStringLiteral("/bin/echo"), {QStringLiteral("$(id) ; `x` 'q'")}, 5);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("$(id) ; `x` 'q'\n"));
}

TEST(RunTool, LaunchFailureIsImmediate)
{
    for (const char* path : {"/nonexistent/tool", "/etc/hostname", "/tmp"}) {
        QElapsedTimer t;
        t.start();
        const ToolResult r = runTool(QString::fromUtf8(path), {}, 10);
        EXPECT_EQ(r.code, -1) << path;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_LT(t.elapsed(), 2000);
    }
}

TEST(RunTool, LargeStandardErrorDoesNotDeadlock)
{
    const ToolResult r = sh("head -c 600000 /dev/zero | tr '\\0' e >&2; echo done", 20);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("done\n"));
    EXPECT_EQ(r.err.size(), 600000);
}

TEST(RunTool, TimeoutTerminatesTheWholeGroupAndReaps)
{
    // The child ignores SIGTERM and leaves a grandchild holding the pipes open.
    QElapsedTimer t;
    t.start();
    const ToolResult r = sh("trap '' TERM; sleep 30 & echo $!; echo started; wait", 0.5);
    const qint64 ms = t.elapsed();
    EXPECT_EQ(r.code, -2);
    EXPECT_EQ(r.err, QStringLiteral("timeout"));
    EXPECT_GE(ms, 450);
    EXPECT_LT(ms, 4000);
    // No zombie of ours is left behind.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    const ToolResult plain = sh("sleep 30", 0.3);
    EXPECT_EQ(plain.code, -2);
}

TEST(RunTool, TimeoutKeepsFinishedOutput)
{
    // Output closed early, process still running: the output is kept.
    const ToolResult r = sh("echo early; exec >&- 2>&-; sleep 30", 2.0);
    EXPECT_EQ(r.code, -2);
    EXPECT_EQ(r.out, QStringLiteral("early\n"));
}

TEST(RunTool, NoDescriptorsLeakIntoTheChild)
{
    const ToolResult r = sh("ls /proc/self/fd | wc -l");
    // stdin, stdout, stderr and the descriptor ls itself opens on /proc/self/fd.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("4"));
}

TEST(StartTool, LeavesTheToolRunningOnItsOwnWithItsArgumentsAsGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString argFile = dir.filePath(QStringLiteral("arg"));
    const QString text = QStringLiteral("$(id) ; `x` 'q' \\c\nsecond line – ổn");
    ASSERT_TRUE(startTool(kSh, {QStringLiteral("-c"),
                                QStringLiteral("printf '%s' \"$3\" > \"$2\"; echo $$ > \"$1.new\"; "
                                               "mv \"$1.new\" \"$1\"; exec sleep 30"),
                                QStringLiteral("sh"), pidFile, argFile, text}));
    QFile pid(pidFile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pid.exists(); }, 10000));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t tool = pid_t(pid.readAll().trimmed().toInt());
    ASSERT_GT(tool, 0);
    QFile arg(argFile);
    ASSERT_TRUE(arg.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arg.readAll()), text);
    // Still running, and no child of this process: nothing here waits for it.
    EXPECT_TRUE(processExists(tool));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    ::kill(tool, SIGTERM);

    for (const char* path : {"/nonexistent/tool", "/etc/hostname", "/tmp"})
        EXPECT_FALSE(startTool(QString::fromUtf8(path), {})) << path;
}
