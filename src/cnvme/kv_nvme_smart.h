#ifndef KV_NVME_SMART_H
#define KV_NVME_SMART_H

#include "platform/nvme_smart_log.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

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
