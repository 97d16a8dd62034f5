#ifndef KV_NVME_SMART_LOG_H
#define KV_NVME_SMART_LOG_H

/* The record the native bridge (cnvme/kv_nvme_smart.h) fills and the system reports read; plain C. */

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

#ifdef __cplusplus
}
#endif

#endif
