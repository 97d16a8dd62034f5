#pragma once

#include "foundation/plist_value.h"
#include "foundation/tool_runner.h"
#include "usedmac/wireless_reading.h"

#include <QString>

// The Bluetooth controller's state from the system profiler's Bluetooth report.
namespace BluetoothProbe {

// The report's first entry: on when its "controller_state" is "attrib_on"; the connected devices
// are its "device_connected" entries. Unreadable when the report, its entry or the controller's
// properties are missing or of the wrong kind.
BluetoothReading parse(const PlistValue& report);

// Runs the system profiler (20 s at most, exit code ignored); where it gives no report, the
// machine's own stand-in report under root. Blocks: never on the main thread.
BluetoothReading read(const ToolRunner& run = runTool, const QString& root = QStringLiteral("/"));
QString state(const ToolRunner& run = runTool, const QString& root = QStringLiteral("/"));

} // namespace BluetoothProbe
