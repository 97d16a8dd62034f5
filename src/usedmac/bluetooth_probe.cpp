#include "usedmac/bluetooth_probe.h"

#include "platform/system_reports.h"

#include <algorithm>

#include <limits>

namespace BluetoothProbe {

BluetoothReading parse(const PlistValue& report)
{
    BluetoothReading r;
    r.state = BluetoothReading::State::unreadable;
    const PlistValue::Array* entries = report["SPBluetoothDataType"].array();
    if (!entries || entries->isEmpty())
        return r;
    const PlistValue& first = entries->first();
    const PlistValue& controller = first["controller_properties"];
    if (!first.dict() || !controller.dict())
        return r;
    const QString* state = controller["controller_state"].text();
    // A missing or non-text state counts as off, not unreadable.
    if (!state || *state != u"attrib_on") {
        r.state = BluetoothReading::State::off;
        return r;
    }
    r.state = BluetoothReading::State::on;
    // The count is clamped to int's maximum so the cast cannot wrap; without the array, connected
    // keeps its default.
    if (const PlistValue::Array* connected = first["device_connected"].array())
        r.connected =
            static_cast<int>(std::min<qsizetype>(connected->size(), std::numeric_limits<int>::max()));
    return r;
}

BluetoothReading read(const ToolRunner& run, const QString& root)
{
    const ToolResult result = run(QStringLiteral("/usr/sbin/system_profiler"),
                                  {QStringLiteral("SPBluetoothDataType"), QStringLiteral("-json")}, 20);
    const PlistValue report = PlistValue::parseJson(result.out.toUtf8());
    if (report.dict())
        return parse(report);
    if (const auto standIn = SystemReports::bluetooth(root))
        return parse(*standIn);
    // Neither source gave a dictionary, so the reading is unreadable.
    BluetoothReading none;
    none.state = BluetoothReading::State::unreadable;
    return none;
}

QString state(const ToolRunner& run, const QString& root)
{
    return read(run, root).text();
}

} // namespace BluetoothProbe
