#ifndef KV_NVME_SMART_H
#define KV_NVME_SMART_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The NVMe S.M.A.R.T. / Health Information log page (512 bytes) as plain numbers.
   Counters are the page's 16-byte little-endian values as doubles (exact below 2^53).
   All zero when nothing was read; `ok` tells whether the record is valid. */
typedef struct kv_nvme_smart {
    int32_t ok;                /* 1 when a log page was read */
    int32_t capable;           /* 1 when a service advertising NVMe S.M.A.R.T. was found */
    int32_t critical_warning;  /* byte 0, bit field */
    int32_t temperature_c;     /* bytes 1-2 in kelvin minus 273; 0 when the raw value is 0 */
    int32_t available_spare;   /* byte 3, percent */
    int32_t percent_used;      /* byte 5, may exceed 100 */
    double data_units_written; /* bytes 48-63, units of 1000 x 512 bytes */
    double data_units_read;    /* bytes 32-47 */
    double power_on_hours;     /* bytes 128-143 */
    double power_cycles;       /* bytes 112-127 */
    double unsafe_shutdowns;   /* bytes 144-159 */
    double media_errors;       /* bytes 160-175 */
    int32_t ioreturn;          /* status of the last failed open or of the last read; 0 for success */
    int32_t spare_threshold;   /* byte 4, percent */
    double host_reads;         /* bytes 64-79 */
    double host_writes;        /* bytes 80-95 */
    double error_log_entries;  /* bytes 176-191 */
} kv_nvme_smart;

/* Fills the record from the S.M.A.R.T. log of the NVMe controller that holds the start-up volume "/".
   Never fails as a call: without such a controller, or without the right to read it, `ok` stays 0. */
void kv_read_nvme_smart(kv_nvme_smart* out);

/* Fills the record from one NVMe controller device such as "/dev/nvme0", with the admin Get Log Page
   command for the S.M.A.R.T. / Health log and nothing else. `capable` is 1 (the controller exists);
   `ioreturn` is the negated errno of a failed open or ioctl, or the controller's status code. */
void kv_read_nvme_smart_device(const char* device, kv_nvme_smart* out);

/* The 512-byte log page into the record's log fields; sets `ok` to 1 and leaves `capable` and
   `ioreturn` as they are. Pure. */
void kv_nvme_decode_log(const uint8_t page[512], kv_nvme_smart* out);

#ifdef __cplusplus
}
#endif

#endif
