#include "foundation/tool_runner.h"

#include "foundation/unique_fd.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGrace = std::chrono::seconds(2);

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

[[noreturn]] void execChild(const char* path, char* const* argv, int outFd, int errFd, int reportFd)
{
    // Only async-signal-safe calls from here on.
    setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(outFd, STDOUT_FILENO) < 0 ||
        dup2(errFd, STDERR_FILENO) < 0) {
        const int e = errno;
        (void)!::write(reportFd, &e, sizeof e);
        _exit(127);
    }
    // Close everything else but the report pipe, which closes on exec.
    if (reportFd > 3)
        close_range(3, static_cast<unsigned>(reportFd) - 1, 0);
    close_range(static_cast<unsigned>(reportFd) + 1, ~0U, 0);
    execv(path, argv);
    const int e = errno;
    (void)!::write(reportFd, &e, sizeof e);
    _exit(127);
}

// Reads whatever is ready on fd; false at end of file or error.
bool drain(int fd, QByteArray& into)
{
    char buf[65536];
    while (true) {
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
}

struct Streams {
    int fds[2] = {-1, -1};
    QByteArray bytes[2];
    bool done[2] = {false, false};
    bool allDone() const { return done[0] && done[1]; }

    // Pumps both outputs until both end or the deadline passes.
    void pumpUntil(Clock::time_point deadline)
    {
        while (!allDone()) {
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
                if (pfds[k].revents != 0 && !drain(pfds[k].fd, bytes[which[k]]))
                    done[which[k]] = true;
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
ToolResult failedStart(int error)
{
    return {-1, {}, QString::fromLocal8Bit(std::strerror(error)), error};
}

} // namespace

ToolResult runTool(const QString& path, const QStringList& args, double timeout)
{
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, timeout)));

    Argv argv(path, args);
    // A tool that is not there is not worth a process.
    if (::access(argv.exe(), X_OK) != 0)
        return failedStart(errno);

    Pipe out, err, report;
    if (!out.open() || !err.open() || !report.open()) {
        const int e = errno;
        out.close();
        err.close();
        report.close();
        return failedStart(e);
    }

    const pid_t pid = fork();
    if (pid == 0)
        execChild(argv.exe(), argv.data(), out.write.get(), err.write.get(), report.write.get());
    const int forkErr = errno;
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
    streams.pumpUntil(deadline);

    int status = 0;
    ToolResult result;
    if (streams.allDone() && reapUntil(pid, status, deadline)) {
        result = {terminationCode(status), QString::fromUtf8(streams.bytes[0]),
                  QString::fromUtf8(streams.bytes[1])};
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
        result = {-2, streams.done[0] ? QString::fromUtf8(streams.bytes[0]) : QString(),
                  QStringLiteral("timeout")};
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
        execChild(argv.exe(), argv.data(), null, null, report.write.get());
    }
    report.write.reset();
    if (pid < 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return execError(report.read.get()) == 0;
}
