#include "platform/wifi_interface.h"

#include "platform/sysfs.h"

namespace {

// Blocked when any rfkill switch under dir says so, by software or by a hardware key.
bool rfkillBlocked(const QString& dir)
{
    for (const QString& name : Sysfs::list(dir)) {
        if (!name.startsWith(u"rfkill"))
            continue;
        const QString sw = dir + u'/' + name;
        if (Sysfs::readInt(sw + QStringLiteral("/soft")).value_or(0) != 0 ||
            Sysfs::readInt(sw + QStringLiteral("/hard")).value_or(0) != 0)
            return true;
    }
    return false;
}

// Brought up by the system: the IFF_UP flag, else an operational state that implies it. A radio
// that is up but not joined to a network is still on.
bool interfaceUp(const QString& dir)
{
    if (const auto flags = Sysfs::readLine(dir + QStringLiteral("/flags")); flags && !flags->isEmpty()) {
        bool ok = false;
        const qulonglong value = flags->toULongLong(&ok, 0);
        if (ok)
            return (value & 0x1) != 0;
    }
    const QString state = Sysfs::readLine(dir + QStringLiteral("/operstate")).value_or(QString());
    return state == u"up" || state == u"dormant";
}

} // namespace

std::optional<WifiInterface> defaultWifiInterface(const QString& root)
{
    const QString base = Sysfs::at(root, u"/sys/class/net");
    for (const QString& name : Sysfs::list(base)) {
        const QString dir = base + u'/' + name;
        const QString phy = dir + QStringLiteral("/phy80211");
        if (!Sysfs::exists(dir + QStringLiteral("/wireless")) && !Sysfs::exists(phy))
            continue;
        WifiInterface wifi;
        wifi.name = name;
        wifi.powerOn = !rfkillBlocked(phy) && interfaceUp(dir);
        return wifi;
    }
    return std::nullopt;
}
