#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One line of /proc/self/mountinfo.
struct MountEntry {
    QString majorMinor; // "259:2"; "0:31" for file systems without a device number of their own (btrfs)
    QString mountPoint; // octal escapes decoded
    QString fsType;     // "ext4", "btrfs" ...
    QString source;     // "/dev/nvme0n1p2", "/dev/mapper/vg-root" ...
};
QList<MountEntry> parseMountInfo(QByteArrayView text);
// The file system on top at "/": the last entry mounted there.
std::optional<MountEntry> rootMount(const QList<MountEntry>& entries);

// The drive that holds the file system mounted at "/", and what sysfs tells of it. Device-mapper
// (LUKS, LVM) and software-RAID layers are followed down to the first disk under them.
struct RootDrive {
    QString fsType;                // of "/", as the kernel names it; empty when unknown
    QString device;                // the block device mounted at "/"; empty when none was found
    std::optional<bool> encrypted; // a dm-crypt layer lies between "/" and the disk; absent without a device
    QString disk;                  // the whole disk at the bottom ("nvme0n1", "sda"); empty when none
    QString controller;            // its NVMe controller ("nvme0"); empty for other drives
    QString model;                 // empty when unknown
    QString firmware;              // NVMe only
    QString interconnect;          // "PCI-Express", "SATA" or "USB"; empty when unknown
    bool external = false;         // removable, or attached by USB
    QString linkSpeed;             // PCIe, as "8.0 GT/s"
    QString linkWidth;             // PCIe, as "x4"
    std::optional<std::int64_t> sizeBytes;
    std::optional<bool> trim; // the disk accepts discards
};
RootDrive readRootDrive(const QString& root = QStringLiteral("/"));

// sysfs texts in the shape a Mac's NVMe report gives: "8.0 GT/s PCIe" → "8.0 GT/s", "4" → "x4";
// empty for "Unknown" and width 0.
QString pcieLinkSpeed(const QString& sysfs);
QString pcieLinkWidth(const QString& sysfs);
