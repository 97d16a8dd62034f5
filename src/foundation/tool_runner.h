#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct ToolResult {
    int code = -1; // termination status; -1 could not start; -2 timed out
    QString out;
    QString err;
    int launchError = 0; // errno when the tool could not start (code -1), else 0
};

// Bounds on what one run of a tool may use; 0 leaves a bound off. A run with an address-space or
// processor bound is a contained run: it leaves no core dump and is killed when this program ends.
struct ToolLimits {
    std::uint64_t addressSpace = 0; // bytes of the tool's address space (RLIMIT_AS)
    int cpuSeconds = 0;             // the tool's processor time (RLIMIT_CPU)
    // Bytes on either output; one more ends the run (code -3). Standard output's buffer is reserved
    // at this size.
    qsizetype output = 0;
};

// A run that hands the tool bytes and takes its outputs as bytes.
struct ToolRun {
    QByteArray input; // the tool's standard input (the null device when empty)
    double timeout = 10;
    ToolLimits limits;
    QStringList environment; // "NAME=value" in place of this program's variable of that name
};

struct ToolBytes {
    int code = -1;          // as ToolResult's; -3: an output passed its bound
    bool signalled = false; // code is the signal that ended the tool
    QByteArray out;
    QByteArray err;
    int launchError = 0;
};

// Runs an executable by absolute path (no shell, no search path) and blocks until it ends or
// `timeout` seconds pass. Call it from background work only.
ToolResult runTool(const QString& path, const QStringList& args, double timeout);
// The same with bytes in and out and the run's bounds.
ToolBytes runToolBytes(const QString& path, const QStringList& args, const ToolRun& run);

// Starts an executable by absolute path (no shell, no search path) and leaves it running on its
// own, its outputs on the null device: for handing something to another program. Returns once the
// tool has started, or false when it could not start. The tool is never waited for.
bool startTool(const QString& path, const QStringList& args);

// The runner that engines take as an argument, so tests can hand in recorded outputs.
using ToolRunner = std::function<ToolResult(const QString&, const QStringList&, double)>;
