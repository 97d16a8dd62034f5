#ifndef KV_SMC_H
#define KV_SMC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The value of a system-management-controller key's data bytes by the key's four-character type
   ("sp78", "fpe2", "flt ", "ui8 ", "ui16", "ui32"). Sets *ok to 1 and returns the value, or sets it
   to 0 and returns 0 for another type, a size that does not fit it or a size outside 1...32. Pure. */
double kv_smc_decode(const char type[4], const uint8_t* bytes, uint32_t size, int* ok);

/* One controller key, such as "TC0P" (a temperature, °C) or "F0Ac" (the first fan's speed, rpm).
   Sets *ok to 1 and returns the value, or sets it to 0 and returns 0. The controller is looked for
   once; when it is missing, later calls give 0 without looking again. Not thread-safe. */
double kv_smc_read(const char* key, int* ok);

/* The mean of the CPU die temperature sensors, °C, into *out: returns 1, or 0 with *out untouched
   (also when no sensor reads above 0 and below 130). Not thread-safe. */
int kv_hid_cpu_temperature(double* out);

/* Reads the sensors under another root folder (default "/") and forgets what was found so far. */
void kv_sensors_set_root(const char* root);

#ifdef __cplusplus
}
#endif

#endif
