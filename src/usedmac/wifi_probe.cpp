/*
 * Reads the default Wi‑Fi interface under the given root and reports no card, off, or on with the
 * interface's name.
 */
#include "usedmac/wifi_probe.h"

#include "platform/wifi_interface.h"

namespace WifiProbe {

WifiReading read(const QString& root)
{
    WifiReading r;
    const auto wifi = defaultWifiInterface(root);
    if (!wifi) {
        r.state = WifiReading::State::noCard;
        return r;
    }
    r.state = wifi->powerOn ? WifiReading::State::on : WifiReading::State::off;
    if (wifi->powerOn)
        r.name = wifi->name;
    return r;
}

} // namespace WifiProbe
