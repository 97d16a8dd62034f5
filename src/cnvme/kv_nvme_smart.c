/*
 * Reads and decodes an NVMe controller's S.M.A.R.T. / Health log page. kv_read_nvme_smart_device
 * opens the device and requires a character device. It sends one admin Get Log Page command for
 * the whole controller and decodes the 512-byte page only on status 0. Failures leave the record
 * zeroed except capable and ioreturn.
 */
#include "cnvme/kv_nvme_smart.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/nvme_ioctl.h>
#include <stddef.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
    kLogPageBytes = 512,
    kAdminGetLogPage = 0x02,
    kLogSmartHealth = 0x02,
};

/* A 16-byte little-endian counter as a double. */
static double counter(const uint8_t* page, size_t offset)
{
    double value = 0;
    /* Bytes are read from the highest index down, so the last is most significant; for example,
       bytes 1, 1, 0… give 1 + 256 = 257. */
    for (size_t i = 16; i-- > 0;)
        value = value * 256.0 + page[offset + i];
    return value;
}

void kv_nvme_decode_log(const uint8_t page[512], kv_nvme_smart* out)
{
    /* Two little-endian bytes in kelvin; 310 gives 37 °C, and 0 stays 0 instead of -273. */
    const int kelvin = page[1] | (page[2] << 8);
    out->ok = 1;
    out->critical_warning = page[0];
    out->temperature_c = kelvin == 0 ? 0 : kelvin - 273;
    out->available_spare = page[3];
    out->spare_threshold = page[4];
    out->percent_used = page[5];
    out->data_units_read = counter(page, 32);
    out->data_units_written = counter(page, 48);
    out->host_reads = counter(page, 64);
    out->host_writes = counter(page, 80);
    out->power_cycles = counter(page, 112);
    out->power_on_hours = counter(page, 128);
    out->unsafe_shutdowns = counter(page, 144);
    out->media_errors = counter(page, 160);
    out->error_log_entries = counter(page, 176);
}

void kv_read_nvme_smart_device(const char* device, kv_nvme_smart* out)
{
    /* Zeroing first keeps ok at 0 on every early return. */
    memset(out, 0, sizeof *out);
    out->capable = 1;

    const int fd = open(device, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out->ioreturn = -errno;
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        out->ioreturn = -ENOTTY;
        close(fd);
        return;
    }

    _Alignas(4096) uint8_t page[kLogPageBytes];
    memset(page, 0, sizeof page);
    struct nvme_admin_cmd cmd;
    memset(&cmd, 0, sizeof cmd);
    cmd.opcode = kAdminGetLogPage;
    cmd.nsid = 0xFFFFFFFFu; /* the controller as a whole */
    cmd.addr = (uint64_t)(uintptr_t)page;
    cmd.data_len = kLogPageBytes;
    /* Dwords minus one go in the upper half: 512 / 4 - 1 = 127, shifted by 16, with the log id in
       the low bits. */
    cmd.cdw10 = ((uint32_t)(kLogPageBytes / 4 - 1) << 16) | kLogSmartHealth; /* dwords - 1, log id */

    int status;
    /* Retries while a signal interrupts the call. */
    do {
        status = ioctl(fd, NVME_IOCTL_ADMIN_CMD, &cmd);
    } while (status < 0 && errno == EINTR);
    if (status < 0)
        out->ioreturn = -errno;
    else if (status > 0)
        out->ioreturn = status;
    else
        kv_nvme_decode_log(page, out);
    close(fd);
}
