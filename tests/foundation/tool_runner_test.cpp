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

namespace {

// Whether the process runs (a zombie left for another parent to reap does not).
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

ToolBytes shBytes(const char* script, const QByteArray& input = {}, ToolLimits limits = {},
                  double timeout = 10)
{
    return runToolBytes(kSh, {QStringLiteral("-c"), QString::fromUtf8(script)}, {input, timeout, limits, {}});
}

} // namespace

// Bytes go in on standard input and come back as they are; an exit code and a signal are told apart.
TEST(RunToolBytes, InputOutputAndEnd)
{
    QByteArray binary(3'000'000, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7919 % 251);
    const struct {
        const char* script;
        QByteArray input;
        int code;
        bool signalled;
        QByteArray out;
    } cases[] = {
        {"cat", binary, 0, false, binary},
        {"cat; echo more", QByteArray("a\0b", 3), 0, false,
         QByteArray("a\0b"
                    "more\n",
                    8)},
        {"exit 0", binary, 0, false, {}}, // never read: no signal here, no stall
        {"exit 6", {}, 6, false, {}},
        {"kill -ABRT $$", binary, SIGABRT, true, {}},
        {"read x; echo \"[$x]\"", {}, 0, false, "[]\n"}, // no input: the null device
    };
    for (const auto& c : cases) {
        const ToolBytes r = shBytes(c.script, c.input);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_EQ(r.signalled, c.signalled) << c.script;
        EXPECT_TRUE(r.out == c.out) << c.script << ": " << r.out.size() << " bytes";
    }
    // Variables given for the run replace this program's of the same name; the rest pass on.
    ToolRun run;
    run.environment = {QStringLiteral("HOME=/nowhere"), QStringLiteral("KELVARO_RUN=ổn")};
    const ToolBytes env =
        runToolBytes(kSh, {QStringLiteral("-c"), QStringLiteral("echo \"$HOME $KELVARO_RUN $PATH\"")}, run);
    EXPECT_EQ(QString::fromUtf8(env.out),
              QStringLiteral("/nowhere ổn %1\n").arg(qEnvironmentVariable("PATH")));
}

// A contained run gets its bounds before it starts: no core dump, the address space and the
// processor time it was given.
TEST(RunToolBytes, ContainedRunsStartBounded)
{
    const ToolLimits limits{std::uint64_t(512) << 20, 7, 0};
    const ToolBytes r = shBytes("ulimit -c; ulimit -v; ulimit -t", {}, limits);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QByteArray("0\n524288\n7\n"));
    // Unbounded otherwise (the core size is whatever this process has).
    const ToolBytes plain = shBytes("ulimit -v; ulimit -t");
    EXPECT_EQ(plain.out, QByteArray("unlimited\nunlimited\n"));
}

TEST(RunToolBytes, ProcessorTimeAndOutputBoundsEndTheRun)
{
    QElapsedTimer t;
    t.start();
    const ToolBytes spin = shBytes("while :; do :; done", {}, {0, 1, 0}, 30);
    EXPECT_TRUE(spin.signalled);
    EXPECT_TRUE(spin.code == SIGXCPU || spin.code == SIGKILL) << spin.code;
    EXPECT_LT(t.elapsed(), 20000);

    const ToolBytes flood = shBytes("head -c 10000000 /dev/zero; sleep 30", {}, {0, 0, 1000});
    EXPECT_EQ(flood.code, -3);
    EXPECT_TRUE(flood.out.isEmpty());
    const ToolBytes fits = shBytes("head -c 1000 /dev/zero", {}, {0, 0, 1000});
    EXPECT_EQ(fits.code, 0);
    EXPECT_EQ(fits.out.size(), 1000);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// A contained tool does not outlive the program that started it.
TEST(RunToolBytes, ContainedToolEndsWithTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pidFile = QFile::encodeName(dir.filePath(QStringLiteral("pid")));
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        const QByteArray script =
            "echo $$ > '" + pidFile + ".new'; mv '" + pidFile + ".new' '" + pidFile + "'; exec sleep 30";
        shBytes(script.constData(), {}, {0, 60, 0}, 60);
        ::_exit(0);
    }
    QFile pid(QString::fromLocal8Bit(pidFile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pid.exists(); }, 10000));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t tool = pid_t(pid.readAll().trimmed().toInt());
    ASSERT_GT(tool, 0);
    EXPECT_TRUE(running(tool));
    ::kill(program, SIGKILL);
    while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(tool); }, 10000));
    if (running(tool))
        ::kill(tool, SIGKILL);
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
