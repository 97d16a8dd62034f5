/*
 * Tests how the drive under "/" is found. parseMountInfo splits /proc/self/mountinfo lines into
 * entries, and rootMount picks the entry for "/". readRootDrive follows that entry's device
 * through sysfs block entries down to the disk and any NVMe controller, reporting model, link,
 * size, TRIM and whether dm-crypt lies in the chain. pcieLinkSpeed and pcieLinkWidth tidy the raw
 * link texts; fixture trees stand in for whole machines, TempTree cases for empty, overlay,
 * unpartitioned and looping layouts.
 */
#include "platform/root_drive.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Fixture trees for whole machines live under linux/<name>.
QString driveTree(const char* name)
{
    return fixturePath(QStringLiteral("linux/") + QLatin1String(name));
}

} // namespace

TEST(MountInfo, Lines)
{
    // Of these seven lines four are kept: /proc, /, the escaped /mnt path and /nosource; a line
    // with no " - " separator, one that can't be split into fields, and one with nothing after the
    // separator are dropped.
    const QByteArray text = "22 28 0:21 / /proc rw,relatime shared:12 - proc proc rw\n"
                            "28 1 259:2 / / rw,relatime shared:1 master:3 - ext4 /dev/nvme0n1p2 rw\n"
                            "33 28 0:34 / /mnt/My\\040Files\\134x rw - ext4 /dev/sdb1 rw\n"
                            "34 28 0:35 / /no-dash rw\n"
                            "garbage\n"
                            "35 28 0:36 / /short rw -\n"
                            "36 28 0:37 / /nosource rw - tmpfs";
    const QList<MountEntry> entries = parseMountInfo(text);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[1].majorMinor, QStringLiteral("259:2"));
    EXPECT_EQ(entries[1].mountPoint, QStringLiteral("/"));
    EXPECT_EQ(entries[1].fsType, QStringLiteral("ext4")); // after two optional fields
    EXPECT_EQ(entries[1].source, QStringLiteral("/dev/nvme0n1p2"));
    // Octal escapes are decoded: \040 becomes a space and \134 a backslash.
    EXPECT_EQ(entries[2].mountPoint, QStringLiteral("/mnt/My Files\\x"));
    EXPECT_EQ(entries[3].fsType, QStringLiteral("tmpfs"));
    // A line that ends right after the file system type still counts, with an empty source.
    EXPECT_TRUE(entries[3].source.isEmpty());

    // The file system on top of "/" is the last one mounted there.
    const QList<MountEntry> stacked = parseMountInfo("1 0 0:1 / / rw - rootfs rootfs rw\n"
                                                     "29 1 8:3 / / rw - xfs /dev/sda3 rw\n"
                                                     "30 29 8:4 / /home rw - xfs /dev/sda4 rw\n");
    // rootMount takes the last "/" entry, so the xfs mount of /dev/sda3 wins over the earlier
    // rootfs line; a list with no "/" entry gives nothing.
    ASSERT_TRUE(rootMount(stacked));
    EXPECT_EQ(rootMount(stacked)->source, QStringLiteral("/dev/sda3"));
    EXPECT_FALSE(rootMount(parseMountInfo("30 29 8:4 / /home rw - xfs /dev/sda4 rw\n")));
}

TEST(RootDrive, PcieLinkTexts)
{
    // A trailing " PCIe" and newline are cut; a text that is no rate, such as Unknown, and empty
    // text both give an empty result.
    const std::pair<const char*, const char*> speeds[] = {
        {"8.0 GT/s PCIe", "8.0 GT/s"},
        {"16.0 GT/s", "16.0 GT/s"},
        {"2.5 GT/s PCIe\n", "2.5 GT/s"},
        {"Unknown", ""},
        {"", ""},
    };
    for (const auto& [in, out] : speeds)
        EXPECT_EQ(pcieLinkSpeed(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // A plain lane count gets an "x" prefix; zero, a count that already carries the prefix, and
    // empty text give an empty result.
    const std::pair<const char*, const char*> widths[] = {
        {"4", "x4"}, {"16\n", "x16"}, {"0", ""}, {"x4", ""}, {"", ""}};
    for (const auto& [in, out] : widths)
        EXPECT_EQ(pcieLinkWidth(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(RootDrive, NvmePartition)
{
    const RootDrive d = readRootDrive(driveTree("xps_nvme"));
    EXPECT_EQ(d.fsType, QStringLiteral("ext4"));
    EXPECT_EQ(d.device, QStringLiteral("nvme0n1p2"));
    EXPECT_EQ(d.disk, QStringLiteral("nvme0n1"));
    EXPECT_EQ(d.controller, QStringLiteral("nvme0"));
    EXPECT_EQ(d.encrypted, false);
    EXPECT_EQ(d.model, QStringLiteral("PM9A1 NVMe Samsung 512GB"));
    EXPECT_EQ(d.firmware, QStringLiteral("GXA7401Q"));
    EXPECT_EQ(d.interconnect, QStringLiteral("PCI-Express"));
    EXPECT_FALSE(d.external);
    EXPECT_EQ(d.linkSpeed, QStringLiteral("16.0 GT/s"));
    EXPECT_EQ(d.linkWidth, QStringLiteral("x4"));
    // Sizes are read in 512-byte sectors, so the expected byte count is the sector count times
    // 512.
    EXPECT_EQ(d.sizeBytes, 1000215216LL * 512);
    // trim is an optional; this fixture yields true, while a disk with no queue files gives
    // nullopt further down.
    EXPECT_EQ(d.trim, true);
}

TEST(RootDrive, SataDisk)
{
    const RootDrive d = readRootDrive(driveTree("thinkpad_t480"));
    EXPECT_EQ(d.device, QStringLiteral("sda2"));
    EXPECT_EQ(d.disk, QStringLiteral("sda"));
    // This SATA disk has no NVMe controller, and its firmware and link speed stay empty too.
    EXPECT_TRUE(d.controller.isEmpty());
    EXPECT_EQ(d.model, QStringLiteral("Samsung SSD 860 EVO 500GB"));
    EXPECT_TRUE(d.firmware.isEmpty());
    EXPECT_EQ(d.interconnect, QStringLiteral("SATA"));
    EXPECT_TRUE(d.linkSpeed.isEmpty());
    EXPECT_EQ(d.sizeBytes, 976773168LL * 512);
    EXPECT_EQ(d.encrypted, false);
}

TEST(RootDrive, BtrfsOnLvmOnLuksOnTheSecondNvmeDrive)
{
    // "/" has an anonymous device number; its source names the mapped device. Under it lie LVM,
    // then dm-crypt, then a partition of nvme1n1, which hangs off its NVMe subsystem.
    const RootDrive d = readRootDrive(driveTree("desktop_luks"));
    EXPECT_EQ(d.fsType, QStringLiteral("btrfs"));
    EXPECT_EQ(d.device, QStringLiteral("dm-1"));
    EXPECT_EQ(d.encrypted, true);
    EXPECT_EQ(d.disk, QStringLiteral("nvme1n1"));
    EXPECT_EQ(d.controller, QStringLiteral("nvme1")); // not nvme0, which comes first
    EXPECT_EQ(d.model, QStringLiteral("Samsung SSD 980 PRO 1TB"));
    EXPECT_EQ(d.sizeBytes, 1953525168LL * 512);
}

TEST(RootDrive, NothingUnderTheRoot)
{
    // No mountinfo at all.
    TempTree empty;
    // Without a mountinfo file no root entry exists, so every field keeps its empty default.
    const RootDrive none = readRootDrive(empty.root());
    EXPECT_TRUE(none.fsType.isEmpty());
    EXPECT_FALSE(none.encrypted);

    // An overlay root (a container, a live system) has no block device under it.
    TempTree overlay;
    overlay.write(QStringLiteral("proc/self/mountinfo"),
                  "500 400 0:52 / / rw - overlay overlay rw,lowerdir=/a,upperdir=/b,workdir=/c\n");
    const RootDrive o = readRootDrive(overlay.root());
    // The type comes from mountinfo alone; with no block device to follow, device and disk stay
    // empty and encrypted stays false.
    EXPECT_EQ(o.fsType, QStringLiteral("overlay"));
    EXPECT_TRUE(o.device.isEmpty());
    EXPECT_FALSE(o.encrypted);
    EXPECT_TRUE(o.disk.isEmpty());

    // A whole disk without partitions, found by its source path; no queue facts, no model.
    TempTree plain;
    // 0:40 is an anonymous device number, so vda is found from the /dev/vda source; unpartitioned,
    // the device is its own disk, and with no queue files trim is nullopt, unknown rather than
    // false.
    plain.write(QStringLiteral("proc/self/mountinfo"), "28 1 0:40 / / rw - xfs /dev/vda rw\n");
    plain.write(QStringLiteral("sys/class/block/vda/size"), "41943040\n");
    const RootDrive v = readRootDrive(plain.root());
    EXPECT_EQ(v.device, QStringLiteral("vda"));
    EXPECT_EQ(v.disk, QStringLiteral("vda"));
    EXPECT_EQ(v.encrypted, false);
    EXPECT_TRUE(v.model.isEmpty());
    EXPECT_TRUE(v.interconnect.isEmpty());
    EXPECT_EQ(v.trim, std::nullopt);
    EXPECT_EQ(v.sizeBytes, 41943040LL * 512);
}

TEST(RootDrive, LayersThatLoopStop)
{
    TempTree t;
    t.write(QStringLiteral("proc/self/mountinfo"), "28 1 0:40 / / rw - ext4 /dev/mapper/a rw\n");
    // dm-0 is matched to /dev/mapper/a through its dm/name, its CRYPT- uuid marks encryption, and
    // dm-0 and dm-1 each list the other as a slave, so the walk down must stop on the repeat.
    t.write(QStringLiteral("sys/class/block/dm-0/dm/name"), "a\n");
    t.write(QStringLiteral("sys/class/block/dm-0/dm/uuid"), "CRYPT-LUKS1-x\n");
    t.write(QStringLiteral("sys/class/block/dm-0/slaves/dm-1"), "");
    t.write(QStringLiteral("sys/class/block/dm-1/slaves/dm-0"), "");
    const RootDrive d = readRootDrive(t.root());
    // The walk ends with no disk found, yet the device and the encryption found before the loop
    // are kept.
    EXPECT_EQ(d.device, QStringLiteral("dm-0"));
    EXPECT_TRUE(d.disk.isEmpty());
    EXPECT_EQ(d.encrypted, true);
}
