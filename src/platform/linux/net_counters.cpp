/*
 * Lists received and sent byte counts for each interface under /sys/class/net that has a device
 * entry, skipping lo.
 */
#include "platform/net_counters.h"

#include "platform/sysfs.h"

std::optional<QList<NetCounters>> readNetCounters(const QString& root)
{
    const QString base = Sysfs::at(root, u"/sys/class/net");
    const QStringList names = Sysfs::list(base);
    // An empty or missing listing gives no value, unlike the empty list given when interfaces
    // exist but none qualify.
    if (names.isEmpty())
        return std::nullopt;
    QList<NetCounters> out;
    for (const QString& name : names) {
        const QString dir = base + u'/' + name;
        if (name == u"lo" || !Sysfs::exists(dir + QStringLiteral("/device")))
            continue;
        const auto rx = Sysfs::readUInt(dir + QStringLiteral("/statistics/rx_bytes"));
        const auto tx = Sysfs::readUInt(dir + QStringLiteral("/statistics/tx_bytes"));
        // An interface is left out if either counter is unreadable.
        if (!rx || !tx)
            continue;
        out.append({name, *rx, *tx});
    }
    return out;
}
