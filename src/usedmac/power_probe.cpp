/*
 * Reads the external power adapter's details below a root path and turns them into an
 * AdapterReading and its text. fromDetails decides the facts: no details means not connected; any
 * details mean connected, with watts taken from the "Watts" entry.
 */
#include "usedmac/power_probe.h"

#include "foundation/lang.h"
#include "platform/power_adapter.h"

QString AdapterReading::text() const
{
    if (!connected)
        return L("Không thấy bộ sạc (máy để bàn không dùng sạc, hoặc chưa cắm).");
    // With watts, for example 96, this gives "Đang nhận sạc · 96 W".
    if (watts)
        return L("Đang nhận sạc") + QStringLiteral(" · ") + QString::number(*watts) + QStringLiteral(" W");
    return L("Đang nhận sạc");
}

namespace PowerProbe {

AdapterReading fromDetails(const std::optional<PlistValue>& details)
{
    AdapterReading r;
    if (!details)
        return r;
    r.connected = true;
    r.watts = (*details)["Watts"].integer();
    return r;
}

AdapterReading adapter(const QString& root)
{
    return fromDetails(readAdapterDetails(root));
}

QString adapterText(const QString& root)
{
    return adapter(root).text();
}

} // namespace PowerProbe
