/*
 * Lists the connected USB devices without the host's own hubs and controllers, and finds new
 * devices against a baseline by matching names one for one.
 */
#include "usedmac/usb_probe.h"

#include "platform/usb_devices.h"

#include <algorithm>

namespace UsbProbe {

QStringList devices(const QString& root)
{
    return listed(usbDeviceNames(root));
}

QStringList listed(QStringList names)
{
    names.removeIf([](const QString& name) {
        const QString lower = name.toLower();
        return lower.contains(u"root hub") || lower.contains(u"t2 controller") ||
               lower.contains(u"hub simulation");
    });
    std::sort(names.begin(), names.end());
    return names;
}

QStringList newDevices(const QStringList& baseline, const QStringList& now)
{
    QStringList left = baseline;
    QStringList fresh;
    for (const QString& name : now) {
        // Each match uses up one baseline name: baseline [A, A, B] and now [A, B, A, A, C] give
        // [A, C].
        if (const qsizetype i = left.indexOf(name); i >= 0)
            left.removeAt(i);
        else
            fresh.append(name);
    }
    return fresh;
}

} // namespace UsbProbe
