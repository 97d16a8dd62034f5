#include "foundation/tool_runner.h"

#include "foundation/unique_fd.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGrace = std::chrono::seconds(2);
// The pipe size asked for a large bounded output (what an unprivileged process may have).
constexpr qsizetype kLargePipe = 1 << 20;

struct Pipe {
    UniqueFd read;
    UniqueFd write;
    bool open()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read.reset(ends[0]);
        write.reset(ends[1]);
        return true;
    }
    void close()
    {
        read.reset();
        write.reset();
    }
};

// The executable's name and its arguments as exec takes them; built before any fork.
class Argv {
public:
    Argv(const QString& path, const QStringList& args)
    {
        bytes_.reserve(std::size_t(args.size()) + 1);
        bytes_.push_back(QFile::encodeName(path));
        for (const QString& a : args)
            bytes_.push_back(a.toLocal8Bit());
        for (QByteArray& b : bytes_)
            pointers_.push_back(b.data());
        pointers_.push_back(nullptr);
    }
    const char* exe() const { return bytes_.front().constData(); }
    char* const* data() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char*> pointers_;
};

// The environment a tool starts with: this program's, with each "NAME=value" of `changes` in place
// of the variable of that name; built before any fork.
class Envp {
public:
    explicit Envp(const QStringList& changes)
    {
        if (changes.isEmpty())
            return;
        for (const QString& c : changes)
            bytes_.push_back(c.toLocal8Bit());
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            const QByteArray name = entry.left(entry.indexOf('=') + 1);
            const bool changed = std::any_of(bytes_.cbegin(), bytes_.cend(),
                                             [&name](const QByteArray& c) { return c.startsWith(name); });
            if (!changed)
                bytes_.push_back(entry);
        }
        for (QByteArray& b : bytes_)
            pointers_.push_back(b.data());
        pointers_.push_back(nullptr);
    }
    char* const* data() const { return pointers_.empty() ? environ : pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char*> pointers_;
};

// Reads the errno that the report pipe carries when exec failed; 0 once it closed on a successful
// exec.
int execError(int reportFd)
{
    int error = 0;
    ssize_t got;
    do {
        got = ::read(reportFd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// What the child sets up between fork and exec, prepared before the fork.
struct ChildSetup {
    int inFd = -1; // -1: the null device
    int outFd = -1;
    int errFd = -1;
    int reportFd = -1;
    bool contained = false;
    rlimit addressSpace{0, 0}; // 0: no bound
    rlimit cpu{0, 0};
    pid_t parent = 0;
    char* const* envp = environ;

    ChildSetup(const ToolLimits& limits, int in, int out, int err, int report)
        : inFd(in), outFd(out), errFd(err), reportFd(report),
          contained(limits.addressSpace > 0 || limits.cpuSeconds > 0),
          addressSpace{rlim_t(limits.addressSpace), rlim_t(limits.addressSpace)},
          // The soft bound sends SIGXCPU, the hard one a second later SIGKILL.
          cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1}, parent(getpid())
    {
    }

    // The bounds of a contained run, in the child; async-signal-safe.
    bool contain() const
    {
        if (!contained)
            return true;
        const rlimit noCore{0, 0};
        if (setrlimit(RLIMIT_CORE, &noCore) != 0 ||
            (addressSpace.rlim_cur > 0 && setrlimit(RLIMIT_AS, &addressSpace) != 0) ||
            (cpu.rlim_cur > 0 && setrlimit(RLIMIT_CPU, &cpu) != 0))
            return false;
        // Killed when the thread that started it ends: that thread waits for the run, so only the
        // end of this program ends it first (and a program already gone leaves another parent).
        return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent;
    }
};

[[noreturn]] void execChild(const char* path, char* const* argv, const ChildSetup& setup)
{
    // Only async-signal-safe calls from here on.
    setpgid(0, 0);
    const int in = setup.inFd >= 0 ? setup.inFd : ::open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(setup.outFd, STDOUT_FILENO) < 0 ||
        dup2(setup.errFd, STDERR_FILENO) < 0 || !setup.contain()) {
        const int e = errno;
        (void)!::write(setup.reportFd, &e, sizeof e);
        _exit(127);
    }
    // Close everything else but the report pipe, which closes on exec.
    const int reportFd = setup.reportFd;
    if (reportFd > 3)
        close_range(3, static_cast<unsigned>(reportFd) - 1, 0);
    close_range(static_cast<unsigned>(reportFd) + 1, ~0U, 0);
    execve(path, argv, setup.envp);
    const int e = errno;
    (void)!::write(reportFd, &e, sizeof e);
    _exit(127);
}

// The bytes a tool reads on its standard input, in a memory file: the child reads them at its own
// pace and this side never blocks on (or is signalled by) a reader that went away.
UniqueFd inputFile(const QByteArray& bytes)
{
    UniqueFd fd(memfd_create("tool-input", MFD_CLOEXEC));
    if (!fd)
        return fd;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    if (::lseek(fd.get(), 0, SEEK_SET) != 0)
        return {};
    return fd;
}

// Reads whatever is ready on fd, stopping once `into` holds more than `limit` bytes (0: no limit);
// false at end of file or error.
bool drain(int fd, QByteArray& into, qsizetype limit)
{
    char buf[65536];
    while (limit <= 0 || into.size() <= limit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, n);
            if (n < static_cast<ssize_t>(sizeof buf))
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false;
    }
    return true;
}

struct Streams {
    int fds[2] = {-1, -1};
    QByteArray bytes[2];
    bool done[2] = {false, false};
    qsizetype limit = 0; // 0: unbounded
    bool over = false;
    bool allDone() const { return done[0] && done[1]; }

    // Pumps both outputs until both end, one passes the limit or the deadline passes.
    void pumpUntil(Clock::time_point deadline)
    {
        while (!allDone() && !over) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return;
            pollfd pfds[2];
            int n = 0;
            int which[2];
            for (int i = 0; i < 2; ++i) {
                if (!done[i]) {
                    pfds[n] = {fds[i], POLLIN, 0};
                    which[n++] = i;
                }
            }
            const int r = ::poll(pfds, n, static_cast<int>(std::min<long long>(left.count(), 1000)));
            if (r < 0 && errno != EINTR)
                return;
            for (int k = 0; k < n && r > 0; ++k) {
                if (pfds[k].revents != 0 && !drain(pfds[k].fd, bytes[which[k]], limit))
                    done[which[k]] = true;
                over = over || (limit > 0 && bytes[which[k]].size() > limit);
            }
        }
    }
};

// Waits for the child until the deadline; true once it was reaped.
bool reapUntil(pid_t pid, int& status, Clock::time_point deadline)
{
    while (true) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int terminationCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return WTERMSIG(status);
    return status;
}

// A tool that did not start: the system's text as its error output, and the errno.
ToolBytes failedStart(int error)
{
    return {-1, false, {}, QByteArray(std::strerror(error)), error};
}

} // namespace

ToolResult runTool(const QString& path, const QStringList& args, double timeout)
{
    ToolRun run;
    run.timeout = timeout;
    const ToolBytes r = runToolBytes(path, args, run);
    const auto text = [&r](const QByteArray& bytes) {
        return r.code == -1 ? QString::fromLocal8Bit(bytes) : QString::fromUtf8(bytes);
    };
    return {r.code, text(r.out), text(r.err), r.launchError};
}

ToolBytes runToolBytes(const QString& path, const QStringList& args, const ToolRun& run)
{
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, run.timeout)));

    Argv argv(path, args);
    // A tool that is not there is not worth a process.
    if (::access(argv.exe(), X_OK) != 0)
        return failedStart(errno);

    UniqueFd input;
    if (!run.input.isEmpty()) {
        input = inputFile(run.input);
        if (!input)
            return failedStart(errno);
    }
    Pipe out, err, report;
    if (!out.open() || !err.open() || !report.open()) {
        const int e = errno;
        out.close();
        err.close();
        report.close();
        return failedStart(e);
    }

    const Envp envp(run.environment);
    ChildSetup setup(run.limits, input.get(), out.write.get(), err.write.get(), report.write.get());
    setup.envp = envp.data();
    const pid_t pid = fork();
    if (pid == 0)
        execChild(argv.exe(), argv.data(), setup);
    const int forkErr = errno;
    input.reset();
    out.write.reset();
    err.write.reset();
    report.write.reset();
    if (pid < 0) {
        out.close();
        err.close();
        report.close();
        return failedStart(forkErr);
    }
    setpgid(pid, pid); // also from this side, so the group exists before any signal

    // The report pipe closes on a successful exec and carries errno otherwise.
    const int execErr = execError(report.read.get());
    report.close();
    if (execErr != 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        out.close();
        err.close();
        return failedStart(execErr);
    }

    fcntl(out.read.get(), F_SETFL, O_NONBLOCK);
    fcntl(err.read.get(), F_SETFL, O_NONBLOCK);
    Streams streams;
    streams.fds[0] = out.read.get();
    streams.fds[1] = err.read.get();
    streams.limit = run.limits.output;
    if (run.limits.output > 0) {
        // A bounded answer is expected near its bound: one buffer, filled in large steps.
        streams.bytes[0].reserve(run.limits.output + 1);
        fcntl(out.read.get(), F_SETPIPE_SZ, int(std::min<qsizetype>(run.limits.output, kLargePipe)));
    }
    streams.pumpUntil(deadline);

    int status = 0;
    ToolBytes result;
    if (streams.over) {
        // Output past its bound: nothing more of it is wanted.
        ::kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.code = -3;
    } else if (streams.allDone() && reapUntil(pid, status, deadline)) {
        result.code = terminationCode(status);
        result.signalled = WIFSIGNALED(status);
        result.out = std::move(streams.bytes[0]);
        result.err = std::move(streams.bytes[1]);
    } else {
        // Time-out: ask the whole group to end, give it the grace period, then force it.
        ::kill(-pid, SIGTERM);
        const auto graceEnd = Clock::now() + kGrace;
        streams.pumpUntil(graceEnd);
        if (!reapUntil(pid, status, graceEnd)) {
            ::kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        result.code = -2;
        if (streams.done[0] && !streams.over)
            result.out = std::move(streams.bytes[0]);
        result.err = "timeout";
    }
    out.close();
    err.close();
    return result;
}

bool startTool(const QString& path, const QStringList& args)
{
    Argv argv(path, args);
    if (::access(argv.exe(), X_OK) != 0)
        return false;
    Pipe report;
    if (!report.open())
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // A middle process that ends at once: the tool is left to init, in a session of its own.
        setsid();
        const pid_t tool = fork();
        if (tool < 0) {
            const int e = errno;
            (void)!::write(report.write.get(), &e, sizeof e);
            _exit(127);
        }
        if (tool > 0)
            _exit(0);
        const int null = ::open("/dev/null", O_WRONLY);
        execChild(argv.exe(), argv.data(), ChildSetup({}, -1, null, null, report.write.get()));
    }
    report.write.reset();
    if (pid < 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return execError(report.read.get()) == 0;
}
