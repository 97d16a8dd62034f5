#include "platform/usb_devices.h"

#include "platform/sysfs.h"

#include <dirent.h>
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
    const int fd = ::openat(dirFd, relPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buf[512];
    ssize_t n;
    do {
        n = ::read(fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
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
    DIR* dir = ::opendir(base.toLocal8Bit().constData());
    if (!dir)
        return {};
    const int dirFd = ::dirfd(dir);
    QStringList names;
    while (const dirent* e = ::readdir(dir)) {
        if (!isDeviceEntry(e->d_name))
            continue;
        const QByteArray entry(e->d_name);
        if (const auto product = attribute(dirFd, entry + "/product"); product && !product->isEmpty()) {
            names.append(*product);
            continue;
        }
        const auto vendor = attribute(dirFd, entry + "/idVendor");
        const auto model = attribute(dirFd, entry + "/idProduct");
        if (vendor && model && !vendor->isEmpty() && !model->isEmpty())
            names.append(*vendor + u':' + *model);
        // Neither: the device went away during the walk.
    }
    ::closedir(dir);
    return names;
}
