#include "platform/usb_devices.h"

#include "platform/sysfs.h"

#include <QRegularExpression>

namespace {

// "1-1", "3-2.4.1": devices. "usb1" is a root hub, "1-1:1.0" one of a device's interfaces.
bool isDeviceEntry(const QString& name)
{
    static const QRegularExpression device(QStringLiteral(R"(^\d+-\d+(\.\d+)*$)"));
    return device.match(name).hasMatch();
}

// The first line of a short attribute file, invalid UTF-8 replaced; absent when unreadable.
std::optional<QString> attribute(const QString& path)
{
    const auto bytes = Sysfs::read(path, 512);
    if (!bytes)
        return std::nullopt;
    QByteArrayView line(*bytes);
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line = line.first(end);
    return QString::fromUtf8(line).trimmed();
}

} // namespace

QStringList usbDeviceNames(const QString& root)
{
    const QString base = Sysfs::at(root, u"/sys/bus/usb/devices");
    QStringList names;
    for (const QString& entry : Sysfs::list(base)) {
        if (!isDeviceEntry(entry))
            continue;
        const QString dir = base + u'/' + entry;
        if (const auto product = attribute(dir + QStringLiteral("/product")); product && !product->isEmpty()) {
            names.append(*product);
            continue;
        }
        const auto vendor = attribute(dir + QStringLiteral("/idVendor"));
        const auto model = attribute(dir + QStringLiteral("/idProduct"));
        if (vendor && model && !vendor->isEmpty() && !model->isEmpty())
            names.append(*vendor + u':' + *model);
        // Neither: the device went away during the walk.
    }
    return names;
}
