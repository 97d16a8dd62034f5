#include "platform/usb_devices.h"

#include "platform/sysfs.h"

#include "foundation/dir_names.h"
#include "foundation/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// "1-1", "3-2.4.1": devices. "usb1" is a root hub, "1-1:1.0" one of a device's interfaces.
bool isDeviceEntry(const char* name)
{
    const char* p = name;
    const auto digits = [&p] {
        const char* start = p;
        while (*p >= '0' && *p <= '9')
            ++p;
        return p > start;
    };
    if (!digits() || *p++ != '-' || !digits())
        return false;
    while (*p == '.') {
        ++p;
        if (!digits())
            return false;
    }
    return *p == 0;
}

// The first line of a short attribute file under the folder dirFd, invalid UTF-8 replaced;
// absent when it cannot be read. Relative to the folder, so the walk resolves no long paths.
std::optional<QString> attribute(int dirFd, const QByteArray& relPath)
{
    const UniqueFd file(::openat(dirFd, relPath.constData(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return std::nullopt;
    const int fd = file.get();
    char buf[512];
    ssize_t n;
    do {
        n = ::read(fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return std::nullopt;
    QByteArrayView line(buf, n);
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line = line.first(end);
    return QString::fromUtf8(line).trimmed();
}

} // namespace

QStringList usbDeviceNames(const QString& root)
{
    const QString base = Sysfs::at(root, u"/sys/bus/usb/devices");
    const UniqueFd dir = DirNames::open(base, DirNames::followLinks);
    if (!dir)
        return {};
    const DirNames entries = DirNames::read(dir.get());
    QStringList names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!isDeviceEntry(entries.at(i)))
            continue;
        const QByteArray entry(entries.at(i));
        if (const auto product = attribute(dir.get(), entry + "/product"); product && !product->isEmpty()) {
            names.append(*product);
            continue;
        }
        const auto vendor = attribute(dir.get(), entry + "/idVendor");
        const auto model = attribute(dir.get(), entry + "/idProduct");
        if (vendor && model && !vendor->isEmpty() && !model->isEmpty())
            names.append(*vendor + u':' + *model);
        // Neither: the device went away during the walk.
    }
    return names;
}
