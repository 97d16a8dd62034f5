/*
 * Keeps a plain append-only log file of start-ups, messages and crashes, shared through one file
 * descriptor in g_fd. start rotates and opens the file, writes two header lines and installs a
 * terminate handler and fatal-signal handlers. write, report and the signal handler all read g_fd.
 * A descriptor of -1 turns write into a no-op and sends report to standard error. Failures to open
 * or write are reported to standard error only once per process, through g_complained.
 */
#include "foundation/launch_log.h"

#include "foundation/unique_fd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<int> g_fd{-1};
// The log's own trouble is said once per process, never per line.
std::atomic<bool> g_complained{false};
// A log larger than this many bytes is renamed at the next start. Only one older copy is kept.
constexpr qint64 kRotateAbove = 256000;

// Where this system keeps crash reports: the journal, and the core dumps where systemd-coredump
// is installed.
const char kCrashLine[] = "CRASH: fatal signal (SIGSEGV/SIGBUS/SIGILL/SIGABRT/SIGTRAP/SIGFPE) — "
                          "see journalctl and coredumpctl\n";
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGABRT, SIGTRAP, SIGFPE};

// Only write is called here, with a constant buffer, because that is safe inside a signal handler.
// Subtracting 1 from the size leaves out the array's terminating NUL. Restoring the default action
// and raising the signal again lets the process end by the same signal, as it would have without
// the handler.
extern "C" void onFatalSignal(int sig)
{
    const int fd = g_fd.load(std::memory_order_relaxed);
    if (fd >= 0)
        (void)!::write(fd, kCrashLine, sizeof kCrashLine - 1);
    signal(sig, SIG_DFL);
    raise(sig);
}

void complain(const QString& what, int error)
{
    // exchange lets only the first caller through, even when several threads fail at once.
    if (g_complained.exchange(true))
        return;
    const QByteArray line =
        "Kelvaro: " + what.toLocal8Bit() + ": " + std::strerror(error) + "; going on without it\n";
    (void)!::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

QString timeStamp()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char buf[40];
    const size_t n = strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    // The milliseconds are zero-padded to three digits. For example, a tv_nsec of 7,500,000 gives
    // ".007".
    return QString::fromLatin1(buf, static_cast<qsizetype>(n)) +
           QStringLiteral(".%1").arg(ts.tv_nsec / 1000000, 3, 10, QLatin1Char('0'));
}

QString demangled(const char* name)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, or null on failure. On failure the mangled name is
    // shown, and freeing null does nothing.
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString out = QString::fromUtf8(status == 0 && d ? d : name);
    std::free(d);
    return out;
}

std::terminate_handler g_previousTerminate = nullptr;

void onTerminate()
{
    QString name = QStringLiteral("unknown");
    QString reason;
    if (const std::type_info* type = abi::__cxa_current_exception_type())
        name = demangled(type->name());
    // The exception is rethrown only to read what(). An exception that is not derived from
    // std::exception leaves the reason empty and shows only its type name.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        } catch (...) {
        }
    }
    LaunchLog::write(QStringLiteral("ERROR uncaught exception %1: %2").arg(name, reason));
    void* frames[15];
    const int count = backtrace(frames, 15);
    // backtrace_symbols returns one malloc'd block that holds every string, so a single free
    // releases them all.
    if (char** symbols = backtrace_symbols(frames, count)) {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QString::fromLocal8Bit(symbols[i]);
        std::free(symbols);
        LaunchLog::write(QStringLiteral("  ") + lines.join(QStringLiteral("\n  ")));
    }
    // A C++ program cannot go on after terminate: hand over to the default (abort).
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void installCrashHandlers()
{
    // The guard keeps a second start from registering onTerminate over itself. If that happened,
    // g_previousTerminate would point back at onTerminate and the handler would call itself.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_previousTerminate = std::set_terminate(onTerminate);
    for (int sig : kFatalSignals)
        signal(sig, onFatalSignal);
}

QString osReleaseName(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString pretty, name, version;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no '=', or with '=' first, have no key and are skipped.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        // Only a leading quote is checked. Its closing partner is assumed to be the last
        // character, and both are cut.
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')))
            value = value.mid(1, value.size() - 2);
        const QString key = line.left(eq);
        if (key == u"PRETTY_NAME")
            pretty = value;
        else if (key == u"NAME")
            name = value;
        else if (key == u"VERSION")
            version = value;
    }
    if (!pretty.isEmpty())
        return pretty;
    // Without PRETTY_NAME, the name is "NAME VERSION". If both are missing, trimming leaves it
    // empty, and runningSystemName then uses QSysInfo instead.
    return (name + u' ' + version).trimmed();
}

} // namespace

namespace LaunchLog {

QString defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base-directory rules require, and the home
    // fallback is used.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Kelvaro");
}

QString runningSystemName()
{
    const QString fromFile = osReleaseName(QStringLiteral("/etc/os-release"));
    const QString name = fromFile.isEmpty() ? QSysInfo::prettyProductName() : fromFile;
    return name + QStringLiteral(" (kernel ") + QSysInfo::kernelVersion() + u')';
}

QString firstLine(const QString& version, const QString& build, const QString& system, const QString& arch,
                  bool translated, qint64 pid)
{
    return QStringLiteral("──────── start v") + (version.isEmpty() ? QStringLiteral("?") : version) +
           QStringLiteral(" (") + (build.isEmpty() ? QStringLiteral("?") : build) + QStringLiteral(") · ") +
           system + QStringLiteral(" · ") + arch + (translated ? QStringLiteral(" (Rosetta)") : QString()) +
           QStringLiteral(" · pid ") + QString::number(pid);
}

QString secondLine(const QString& bundlePath)
{
    return QStringLiteral("bundle ") + bundlePath +
           (bundlePath.contains(u"AppTranslocation") ? QStringLiteral("  [App Translocation]") : QString());
}

void start(const QString& folder)
{
    QDir().mkpath(folder);
    const QString current = folder + QStringLiteral("/launch.log");
    const QString old = folder + QStringLiteral("/launch.old.log");
    const QFileInfo info(current);
    if (info.exists() && info.size() > kRotateAbove) {
        // The old copy is removed first because QFile::rename does not overwrite an existing file.
        QFile::remove(old);
        QFile::rename(current, old);
    }
    const int fd =
        ::open(QFile::encodeName(current).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        complain(QStringLiteral("cannot open the launch log ") + current, errno);
    // Any descriptor from an earlier start is closed here. A failed open stores -1, which turns
    // the later writes into no-ops.
    UniqueFd(g_fd.exchange(fd)).close();

    write(firstLine(QStringLiteral(KELVARO_VERSION), QStringLiteral(KELVARO_BUILD), runningSystemName(),
                    QSysInfo::buildCpuArchitecture(), false, getpid()));
    write(secondLine(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()));
    // The handlers are installed after the header lines, so a crash message always follows the
    // start lines of this run.
    installCrashHandlers();
}

void write(const QString& message)
{
    const int fd = g_fd.load(std::memory_order_relaxed);
    if (fd < 0)
        return;
    QByteArray line = (timeStamp() + QStringLiteral("  ") + message).toUtf8();
    // A message with a zero byte is cut there, and its line still ends.
    const qsizetype zero = line.indexOf('\0');
    if (zero >= 0)
        line.truncate(zero);
    line += '\n';
    if (::write(fd, line.constData(), static_cast<size_t>(line.size())) < 0)
        complain(QStringLiteral("cannot write the launch log"), errno);
}

void report(const QString& message)
{
    // While the log is open, the message goes only to the file and not to standard error.
    if (g_fd.load(std::memory_order_relaxed) >= 0) {
        write(message);
        return;
    }
    const QByteArray line = "Kelvaro: " + message.toLocal8Bit() + '\n';
    (void)!::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

void stopForTesting()
{
    // Resetting the flag lets the next test see its own first complaint.
    g_complained = false;
    UniqueFd(g_fd.exchange(-1)).close();
}

} // namespace LaunchLog
