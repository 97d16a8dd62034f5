#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct ToolResult {
    int code = -1; // termination status; -1 could not start; -2 timed out
    QString out;
    QString err;
    int launchError = 0; // errno when the tool could not start (code -1), else 0
};

// Runs an executable by absolute path (no shell, no search path) and blocks until it ends or
// `timeout` seconds pass. Call it from background work only.
ToolResult runTool(const QString& path, const QStringList& args, double timeout);

// Starts an executable by absolute path (no shell, no search path) and leaves it running on its
// own, its outputs on the null device: for handing something to another program. Returns once the
// tool has started, or false when it could not start. The tool is never waited for.
bool startTool(const QString& path, const QStringList& args);

// The runner that engines take as an argument, so tests can hand in recorded outputs.
using ToolRunner = std::function<ToolResult(const QString&, const QStringList&, double)>;
