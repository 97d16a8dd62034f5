// The controller that holds "/" is found through mountinfo and sysfs, down through device-mapper
// and RAID layers to the NVMe namespace.
#include "cnvme/kv_nvme_smart.h"

#include "platform/root_drive.h"

#include <QFile>

#include <cstring>

extern "C" void kv_read_nvme_smart(kv_nvme_smart* out)
{
    const RootDrive drive = readRootDrive(QStringLiteral("/"));
    if (drive.controller.isEmpty()) {
        std::memset(out, 0, sizeof *out);
        return;
    }
    kv_read_nvme_smart_device(QFile::encodeName(QStringLiteral("/dev/%1").arg(drive.controller)).constData(),
                              out);
}
