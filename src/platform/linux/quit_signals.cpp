/*
 * Routes SIGTERM, SIGINT and SIGHUP to a handler run on the Qt event loop, though SIGHUP is
 * skipped when it was ignored at start. The signal handler only writes one byte to a non-blocking
 * pipe. A socket notifier on the pipe's read end drains it and calls the handler. Once a pipe has
 * been created, later install calls return false.
 */
#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};

void onSignal(int)
{
    // write may change errno, and restoring it keeps the interrupted code's errno as it was.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

namespace QuitSignals {

bool install(QObject* context, std::function<void()> handler)
{
    if (gPipe[0] >= 0)
        return false;
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return false;
    }
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char buffer[64];
        // Several signals may have queued bytes, so draining them all yields one handler call; the
        // non-blocking read end stops the loop once the pipe is empty.
        while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (handler)
            handler();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A closed terminal (SIGHUP) ends the program the same way, unless it was started to ignore
    // that signal (nohup).
    struct sigaction hangup {};
    const bool hangupIgnored = ::sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler == SIG_IGN;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0 &&
           (hangupIgnored || ::sigaction(SIGHUP, &action, nullptr) == 0);
}

} // namespace QuitSignals
