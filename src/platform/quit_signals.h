#pragma once

#include <QObject>

#include <functional>

// SIGTERM, SIGINT and SIGHUP (unless ignored from the start, as under nohup) end the program
// through its own quit sequence: the handler only writes a
// byte to a pipe, and onSignal runs on context's (the main) thread when the byte arrives.
namespace QuitSignals {

// Once per process; false when the pipe or the handlers could not be set up.
bool install(QObject* context, std::function<void()> onSignal);

} // namespace QuitSignals
