/*
 * Finds the storage behind the root file system. It parses mountinfo, takes the last mount on "/"
 * and maps it to a block device. It then follows stacked layers through each disk's slaves folder
 * down to the bottom disk, and reads that disk's size, TRIM support, model and bus from sysfs,
 * plus controller details for NVMe. DriveWalk holds the root prefix and the block-class path that
 * these steps share. readRootDrive calls mountedDevice, descend and diskFacts in that order, each
 * filling more of one RootDrive, and stops as soon as a step finds nothing.
 */
#include "platform/root_drive.h"

#include "platform/sysfs.h"

#include <QFileInfo>

namespace {

// "\040" and the like, as mountinfo writes spaces, tabs, line ends and backslashes.
QString unescape(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Three characters must follow the backslash; e.g. "\040" gives 0×64 + 4×8 + 0 = 32. A
        // backslash not followed by three octal digits is copied unchanged.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArrayView digits = field.sliced(i + 1, 3);
            bool ok = true;
            for (char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(
                    static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

QList<QByteArrayView> fields(QByteArrayView line)
{
    QList<QByteArrayView> out;
    qsizetype i = 0;
    // Runs of spaces and tabs separate fields and no empty field is produced, so leading or
    // doubled blanks do not shift the indices.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.append(line.sliced(start, i - start));
    }
    return out;
}

// Bounds the walk in descend, so a cycle of slaves links cannot loop forever.
constexpr int kMaxLayers = 16;

class DriveWalk {
public:
    explicit DriveWalk(const QString& root) : root_(root), classBlock_(Sysfs::at(root, u"/sys/class/block"))
    {
    }

    QString node(const QString& name) const { return classBlock_ + u'/' + name; }
    bool isBlock(const QString& name) const { return !name.isEmpty() && Sysfs::exists(node(name)); }
    QString attr(const QString& name, QStringView file) const
    {
        return Sysfs::readLine(node(name) + u'/' + file.toString()).value_or(QString());
    }

    // The block device of the mounted file system: by its device number, else by its source path.
    QString mountedDevice(const MountEntry& mount) const
    {
        // The /sys/dev/block entry named by major:minor is a link whose last path part names the
        // block device, e.g. 259:2 leads to nvme0n1p2.
        const QFileInfo link(Sysfs::at(root_, u"/sys/dev/block/") + mount.majorMinor);
        if (link.isSymLink()) {
            QString name = QFileInfo(link.symLinkTarget()).fileName();
            if (isBlock(name))
                return name;
        }
        // A source outside /dev, such as a network or overlay mount, gives no device.
        if (!mount.source.startsWith(u"/dev/"))
            return {};
        const QString rest = mount.source.sliced(5);
        // /dev/mapper/<name> is matched against the dm/name attribute of each dm-N device.
        if (rest.startsWith(u"mapper/")) {
            const QString mapped = rest.sliced(7);
            const QStringList names = Sysfs::list(classBlock_);
            for (const QString& name : names) {
                if (name.startsWith(u"dm-") && attr(name, u"dm/name") == mapped)
                    return name;
            }
            return {};
        }
        // Any other /dev path is looked up under the root; for a link, such as a by-uuid entry,
        // the target's file name is used.
        const QFileInfo dev(Sysfs::at(root_, mount.source));
        const QString name = dev.isSymLink() ? QFileInfo(dev.symLinkTarget()).fileName() : dev.fileName();
        return isBlock(name) ? name : QString();
    }

    // The whole disk that a partition belongs to; a disk is its own.
    QString wholeDisk(const QString& name) const
    {
        // A partition has a partition attribute, and its node sits inside the disk's folder, so
        // the parent folder names the disk, e.g. sda2 gives sda.
        if (!Sysfs::exists(node(name) + QStringLiteral("/partition")))
            return name;
        const QString parent = QFileInfo(node(name) + QStringLiteral("/..")).canonicalFilePath();
        const QString disk = QFileInfo(parent).fileName();
        return isBlock(disk) ? disk : QString();
    }

    // Follows the layers under a device down to a disk with nothing under it.
    void descend(RootDrive& d) const
    {
        QString name = d.device;
        bool crypt = false;
        // Each step moves from a disk to the first entry of its slaves folder, e.g. dm-1, dm-0,
        // nvme0n1p3, then nvme0n1 with no slaves. Only the first slave is followed. If the layer
        // limit or an unknown disk ends the walk, d.disk stays empty.
        for (int layer = 0; layer < kMaxLayers && !name.isEmpty(); ++layer) {
            const QString disk = wholeDisk(name);
            if (disk.isEmpty())
                break;
            // A CRYPT- uuid at any layer along the way marks the drive encrypted.
            if (attr(disk, u"dm/uuid").startsWith(u"CRYPT-"))
                crypt = true;
            const QStringList under = Sysfs::list(node(disk) + QStringLiteral("/slaves"));
            if (under.isEmpty()) {
                d.disk = disk;
                break;
            }
            name = under.first();
        }
        d.encrypted = crypt;
    }

    QString nvmeController(const QString& disk) const
    {
        if (!disk.startsWith(u"nvme"))
            return {};
        const QFileInfo link(node(disk) + QStringLiteral("/device"));
        QString parent = link.isSymLink() ? QFileInfo(link.symLinkTarget()).fileName() : QString();
        // For a subsystem, the first member that looks like a controller is chosen, and none found
        // leaves parent empty.
        if (parent.startsWith(u"nvme-subsys")) {
            // Native multipath: the disk hangs off the subsystem, which lists its controllers.
            const QStringList members = Sysfs::list(Sysfs::at(root_, u"/sys/class/nvme-subsystem/") + parent);
            parent.clear();
            for (const QString& m : members) {
                if (isController(m)) {
                    parent = m;
                    break;
                }
            }
        }
        if (parent.isEmpty()) {
            // nvme0n1 without a device link: the controller's number comes first.
            const qsizetype n = disk.indexOf(u'n', 4);
            if (n > 4)
                parent = disk.first(n);
        }
        // The name must look like a controller and exist in the nvme class, otherwise the result
        // is empty.
        return isController(parent) && Sysfs::exists(Sysfs::at(root_, u"/sys/class/nvme/") + parent)
                   ? parent
                   : QString();
    }

    void diskFacts(RootDrive& d) const
    {
        const QString& disk = d.disk;
        if (const auto sectors = Sysfs::readInt(node(disk) + QStringLiteral("/size"));
            sectors && *sectors > 0)
            d.sizeBytes = *sectors * 512;
        // The hardware limit is preferred, and if neither file reads, trim is left unchanged.
        auto discard = Sysfs::readInt(node(disk) + QStringLiteral("/queue/discard_max_hw_bytes"));
        if (!discard)
            discard = Sysfs::readInt(node(disk) + QStringLiteral("/queue/discard_max_bytes"));
        if (discard)
            d.trim = *discard > 0;
        const bool removable = attr(disk, u"removable") == u"1";

        d.controller = nvmeController(disk);
        if (!d.controller.isEmpty()) {
            const QString ctrl = Sysfs::at(root_, u"/sys/class/nvme/") + d.controller + u'/';
            const auto read = [&ctrl](const char* file) {
                return Sysfs::readLine(ctrl + QLatin1String(file)).value_or(QString());
            };
            d.model = read("model");
            d.firmware = read("firmware_rev");
            if (read("transport") == u"pcie")
                d.interconnect = QStringLiteral("PCI-Express");
            // E.g. "8.0 GT/s PCIe" gives "8.0 GT/s" and a width of "4" gives "x4".
            d.linkSpeed = pcieLinkSpeed(read("device/current_link_speed"));
            d.linkWidth = pcieLinkWidth(read("device/current_link_width"));
        } else {
            d.model = attr(disk, u"device/model");
            // The bus shows in the device's place in the sysfs tree.
            const QString path = QFileInfo(node(disk)).canonicalFilePath();
            if (path.contains(u"/usb"))
                d.interconnect = QStringLiteral("USB");
            else if (path.contains(u"/ata"))
                d.interconnect = QStringLiteral("SATA");
        }
        // Either the removable flag or a USB bus marks the disk external.
        d.external = removable || d.interconnect == u"USB";
    }

private:
    static bool isController(const QString& name)
    {
        // Requires text after "nvme" that Sysfs::parseUInt reads as a number, as in nvme0.
        return name.size() > 4 && name.startsWith(u"nvme") &&
               Sysfs::parseUInt(name.sliced(4).toLatin1()).has_value();
    }

    QString root_;
    QString classBlock_;
};

} // namespace

QList<MountEntry> parseMountInfo(QByteArrayView text)
{
    QList<MountEntry> out;
    const QList<QByteArrayView> lines = Sysfs::lines(text);
    for (QByteArrayView line : lines) {
        const QList<QByteArrayView> f = fields(line);
        // id parent major:minor root mount-point options [optional...] - type source super-options
        qsizetype dash = 6;
        // The number of optional fields varies, so the "-" separator is searched from field 6 on.
        // A line with no type after it is skipped.
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        if (dash + 1 >= f.size())
            continue;
        MountEntry e;
        e.majorMinor = QString::fromLatin1(f[2]);
        e.mountPoint = unescape(f[4]);
        e.fsType = unescape(f[dash + 1]);
        // The source field is optional; if it is missing, mountedDevice can only match by device
        // number.
        if (dash + 2 < f.size())
            e.source = unescape(f[dash + 2]);
        out.append(e);
    }
    return out;
}

std::optional<MountEntry> rootMount(const QList<MountEntry>& entries)
{
    // Later mountinfo lines are newer mounts, so searching from the end finds the mount that now
    // covers "/".
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->mountPoint == u"/")
            return *it;
    }
    return std::nullopt;
}

QString pcieLinkSpeed(const QString& sysfs)
{
    QString speed = sysfs.trimmed();
    if (speed.endsWith(u" PCIe"))
        speed.chop(5);
    // Text without a GT/s rate, such as an unknown speed, gives an empty string.
    if (!speed.contains(u"GT/s"))
        return {};
    return speed;
}

QString pcieLinkWidth(const QString& sysfs)
{
    const auto lanes = Sysfs::parseUInt(sysfs.toLatin1());
    // A width of 0 or unreadable text gives an empty string.
    if (!lanes || *lanes == 0)
        return {};
    return u'x' + QString::number(*lanes);
}

RootDrive readRootDrive(const QString& root)
{
    RootDrive d;
    const auto text = Sysfs::read(Sysfs::at(root, u"/proc/self/mountinfo"), qsizetype{4} * 1024 * 1024);
    const auto mount = text ? rootMount(parseMountInfo(*text)) : std::nullopt;
    if (!mount)
        return d;
    d.fsType = mount->fsType;
    const DriveWalk walk(root);
    // Without a device only fsType is set, and without a bottom disk no disk facts are read.
    d.device = walk.mountedDevice(*mount);
    if (d.device.isEmpty())
        return d;
    walk.descend(d);
    if (!d.disk.isEmpty())
        walk.diskFacts(d);
    return d;
}
