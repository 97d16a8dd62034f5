/*
 * Converts a sensor key's raw bytes to a double by its four-character type code; *ok becomes 1
 * only for a handled type with a fitting size, and 0 comes back otherwise.
 */
#include "cnvme/kv_smc.h"

#include <string.h>

static int isType(const char type[4], const char* name)
{
    return memcmp(type, name, 4) == 0;
}

static uint32_t bigEndian(const uint8_t* bytes, uint32_t size)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

double kv_smc_decode(const char type[4], const uint8_t* bytes, uint32_t size, int* ok)
{
    *ok = 0;
    if (size < 1 || size > 32)
        return 0;
    double value;
    if (isType(type, "sp78") && size == 2) {
        /* Signed with 8 fractional bits: bytes 1E 80 give 7808 / 256 = 30.5. */
        value = (int16_t)bigEndian(bytes, 2) / 256.0;
    } else if (isType(type, "fpe2") && size == 2) {
        value = bigEndian(bytes, 2) / 4.0;
    } else if (isType(type, "flt ") && size == 4) {
        float f;
        /* Copied as is, in the machine's own byte order. */
        memcpy(&f, bytes, sizeof f);
        value = f;
    } else if (isType(type, "ui8 ")) {
        value = bytes[0];
    } else if (isType(type, "ui16") && size == 2) {
        value = bigEndian(bytes, 2);
    } else if (isType(type, "ui32") && size == 4) {
        value = bigEndian(bytes, 4);
    } else {
        return 0;
    }
    *ok = 1;
    return value;
}
