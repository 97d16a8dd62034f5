#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>

struct HealthReport;

// What the short list of things to do now is computed from; every figure is already in memory.
struct TodoInputs {
    std::int64_t knownJunk = 0; // bytes of junk the user could clean
    std::uint64_t ramUsed = 0;
    std::uint64_t ramTotal = 0;  // 0: unknown
    std::optional<double> tempC; // CPU temperature
    int over1GB = 0;             // scanned files of at least 10^9 bytes
    int unusedApps = 0;          // apps unused for over 90 days that may be removed
    int activeUserStartup = 0;   // the user's own enabled startup items
};

// The to-do texts whose conditions hold, in the fixed order; empty when all is well.
QStringList todoList(const HealthReport& report, const TodoInputs& in);

class AppState;

// Bytes of junk the user could clean: the stored figure of an earlier run until a junk scan of
// this run has ended, then the scanned caches and logs.
std::int64_t knownJunk(const AppState& state);

// The to-do list of the state's report, monitor, junk and tools figures; the state's to-do hook.
QStringList stateTodos(const AppState& state);
