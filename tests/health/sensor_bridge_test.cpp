/*
 * Checks the C sensor bridge: decoding a 512-byte NVMe SMART log page into kv_nvme_smart, the
 * record left when a device gives no log, decoding SMC values by type, reading SMC keys from an
 * applesmc hwmon tree, and averaging die temperatures from hwmon. kv_sensors_set_root points the
 * readers at a fixture or temporary tree; each test that sets it passes nullptr again at its end.
 */
#include "cnvme/kv_nvme_smart.h"
#include "cnvme/kv_smc.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

using Page = std::array<std::uint8_t, 512>;

// Writes a little-endian counter of up to 16 bytes.
void put(Page& page, std::size_t offset, std::initializer_list<std::uint8_t> bytes)
{
    std::size_t i = offset;
    for (std::uint8_t b : bytes)
        page[i++] = b;
}

kv_nvme_smart decode(const Page& page)
{
    // Zeroed so any field the decoder skips reads as 0; ioreturn gets a marker just as capable
    // does.
    kv_nvme_smart s{};
    s.capable = 7; // left alone by the decoder
    s.ioreturn = 9;
    kv_nvme_decode_log(page.data(), &s);
    return s;
}

} // namespace

TEST(NvmeSmartLog, DecodesEveryField)
{
    Page page{};
    // Byte 0 is the warning bitmap, bytes 1 and 2 a little-endian kelvin reading (0x0136 = 310 K,
    // read back as 37 °C), then spare, threshold and wear take one byte each.
    put(page, 0,
        {0x05, 0x36, 0x01, 100, 10, 3}); // warning bits 0 and 2, 310 K, spare 100 %, threshold 10 %, 3 % used
    put(page, 32, {0x02, 0x01});         // data units read 258
    put(page, 48, {5, 0, 0, 0, 0, 0, 0, 0, 1}); // 2^64 + 5 units written: past 64 bits
    put(page, 64, {0x3F, 0x42, 0x0F});          // host reads 999999
    put(page, 80, {0x15, 0xCD, 0x5B, 0x07});    // host writes 123456789
    put(page, 112, {0xD2, 0x04});               // power cycles 1234
    put(page, 128, {0x2E, 0x16});               // power-on hours 5678
    // Unsafe shutdowns sit at offset 144, media errors at 160 and error log entries at 176.
    put(page, 144, {42});
    put(page, 160, {0});
    put(page, 176, {7});
    put(page, 192, {0xFF, 0xFF}); // beyond the fields read

    const kv_nvme_smart s = decode(page);
    EXPECT_EQ(s.ok, 1);
    EXPECT_EQ(s.capable, 7);
    EXPECT_EQ(s.ioreturn, 9);
    EXPECT_EQ(s.critical_warning, 5);
    EXPECT_EQ(s.temperature_c, 37);
    EXPECT_EQ(s.available_spare, 100);
    EXPECT_EQ(s.spare_threshold, 10);
    EXPECT_EQ(s.percent_used, 3);
    EXPECT_EQ(s.data_units_read, 258.0);
    // Counters come back as doubles, so the ninth byte, 1, still contributes 2^64 instead of being
    // lost.
    EXPECT_EQ(s.data_units_written, 18446744073709551616.0 + 5.0);
    EXPECT_EQ(s.host_reads, 999999.0);
    EXPECT_EQ(s.host_writes, 123456789.0);
    EXPECT_EQ(s.power_cycles, 1234.0);
    EXPECT_EQ(s.power_on_hours, 5678.0);
    EXPECT_EQ(s.unsafe_shutdowns, 42.0);
    EXPECT_EQ(s.media_errors, 0.0);
    EXPECT_EQ(s.error_log_entries, 7.0);
}

TEST(NvmeSmartLog, TemperatureAndWear)
{
    struct Case {
        std::uint8_t lo, hi, used;
        int celsius, percentUsed;
    };
    // Kelvin minus 273: 0x012C = 300 K gives 27 and 0x0100 = 256 K gives -17; wear is the byte at
    // offset 5, copied unchanged.
    const Case cases[] = {
        {0, 0, 0, 0, 0},           // no reading is 0, not -273
        {0x11, 0x01, 101, 0, 101}, // 273 K; wear past 100 stays as read
        {0x2C, 0x01, 255, 27, 255},
        {0x00, 0x01, 0, -17, 0}, // 256 K
    };
    for (const Case& c : cases) {
        // A fresh zeroed page per case, so only the temperature and wear bytes differ.
        Page page{};
        put(page, 1, {c.lo, c.hi});
        page[5] = c.used;
        const kv_nvme_smart s = decode(page);
        EXPECT_EQ(s.temperature_c, c.celsius) << int(c.lo) << ' ' << int(c.hi);
        EXPECT_EQ(s.percent_used, c.percentUsed);
    }
}

TEST(NvmeSmartLog, DevicesThatGiveNoLog)
{
    TempTree t;
    // A regular file of 512 bytes and a path that does not exist.
    const QByteArray file = t.write(QStringLiteral("nvme0"), QByteArray(512, '\1')).toLocal8Bit();
    const QByteArray missing = t.path(QStringLiteral("nvme9")).toLocal8Bit();
    const std::pair<const char*, int> cases[] = {
        {missing.constData(), -ENOENT},
        {file.constData(), -ENOTTY}, // not a character device: no command is sent
        {"/dev/null", -ENOTTY},      // a character device that knows no NVMe command
    };
    for (const auto& [path, status] : cases) {
        kv_nvme_smart s;
        // Every byte is 0xAB first, so the checks below show that the call itself clears ok, wear
        // and hours, sets capable to 1 and puts the negative errno in ioreturn.
        std::memset(&s, 0xAB, sizeof s);
        kv_read_nvme_smart_device(path, &s);
        EXPECT_EQ(s.ok, 0) << path;
        EXPECT_EQ(s.capable, 1) << path;
        EXPECT_EQ(s.ioreturn, status) << path;
        EXPECT_EQ(s.percent_used, 0) << path;
        EXPECT_EQ(s.power_on_hours, 0.0) << path;
    }
}

TEST(SmcDecode, Types)
{
    // The flt bytes are copied from a native float, so that case expects floats in host byte
    // order.
    const float f = 1.5F;
    std::uint8_t fltBytes[4];
    std::memcpy(fltBytes, &f, 4);
    struct Case {
        const char* type;
        std::vector<std::uint8_t> bytes;
        int ok;
        double value;
    };
    // sp78 reads as a signed big-endian 16-bit value over 256 (0x2A80 = 10880 / 256 = 42.5, 0xFF80
    // = -128 / 256 = -0.5), fpe2 as unsigned over 4 (0x05DC = 1500 / 4 = 375), ui16 and ui32 as
    // big-endian; ui8 reads only the first of its bytes.
    const Case cases[] = {
        {"sp78", {0x2A, 0x80}, 1, 42.5},
        {"sp78", {0xFF, 0x80}, 1, -0.5},
        {"fpe2", {0x05, 0xDC}, 1, 375},
        {"flt ", {fltBytes[0], fltBytes[1], fltBytes[2], fltBytes[3]}, 1, 1.5},
        {"ui8 ", {0xFF, 0x01, 0x02}, 1, 255},
        {"ui16", {0x12, 0x34}, 1, 4660},
        {"ui32", {0x00, 0x01, 0x00, 0x02}, 1, 65538},
        {"sp78", {0x2A}, 0, 0}, // too short for its type
        {"ui32", {0x00, 0x01}, 0, 0},
        {"ch8*", {0x41, 0x42}, 0, 0}, // a type that is no number
        {"ui8 ", {}, 0, 0},           // size 0
        {"ui8 ", std::vector<std::uint8_t>(33, 1), 0, 0},
    };
    for (const Case& c : cases) {
        // ok starts at -1 so each call must set it; too few bytes, a non-numeric type, size 0 and
        // size 33 all give 0 with ok 0.
        int ok = -1;
        const double v = kv_smc_decode(c.type, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &ok);
        EXPECT_EQ(ok, c.ok) << c.type << ' ' << c.bytes.size();
        EXPECT_EQ(v, c.value) << c.type << ' ' << c.bytes.size();
    }
}

TEST(SmcRead, AppleSmcThroughHwmon)
{
    // The fixture tree holds an applesmc hwmon device whose sensors are matched by label; a
    // missing key, a key of the wrong length and an empty key give 0 with ok 0.
    const QByteArray mac = fixturePath(QStringLiteral("linux/macbookpro14_1")).toLocal8Bit();
    kv_sensors_set_root(mac.constData());
    const std::tuple<const char*, int, double> cases[] = {
        {"TC0P", 1, 54.25}, {"TB0T", 1, 31.0}, {"F0Ac", 1, 2161.0}, {"F1Ac", 0, 0.0}, // one fan
        {"TC0D", 0, 0.0},   {"TC0", 0, 0.0},   {"TC0PX", 0, 0.0},   {"", 0, 0.0},
    };
    for (const auto& [key, ok, value] : cases) {
        int got = -1;
        EXPECT_EQ(kv_smc_read(key, &got), value) << key;
        EXPECT_EQ(got, ok) << key;
    }

    // Without the controller, later calls do not look for it again.
    TempTree t;
    // An empty tree: the first read finds no controller.
    const QByteArray root = t.root().toLocal8Bit();
    kv_sensors_set_root(root.constData());
    int ok = -1;
    EXPECT_EQ(kv_smc_read("TC0P", &ok), 0.0);
    EXPECT_EQ(ok, 0);
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/name"), "applesmc\n");
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp1_label"), "TC0P\n");
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp1_input"), "50000\n");
    // The controller now exists on disk, but the earlier miss is remembered, so ok stays 0.
    kv_smc_read("TC0P", &ok);
    EXPECT_EQ(ok, 0);
    kv_sensors_set_root(root.constData()); // starts over
    EXPECT_EQ(kv_smc_read("TC0P", &ok), 50.0);
    EXPECT_EQ(ok, 1);
    // Reset before the TempTree and its path go away.
    kv_sensors_set_root(nullptr);
}

TEST(DieTemperature, MeanOfTheDieSensors)
{
    struct Case {
        const char* tree;
        int ok;
        double celsius;
    };
    // coretemp per-core and k10temp per-die sensors are averaged, while a tree with only a package
    // sensor gives no reading.
    const Case cases[] = {
        {"xps_nvme", 1, 50.0},      // coretemp's cores, not its package
        {"desktop_luks", 1, 51.0},  // k10temp's dies, not Tctl
        {"thinkpad_t480", 0, 12.5}, // a package sensor only
    };
    for (const Case& c : cases) {
        const QByteArray root = fixturePath(QStringLiteral("linux/") + QLatin1String(c.tree)).toLocal8Bit();
        kv_sensors_set_root(root.constData());
        // out starts at 12.5; the thinkpad case keeps that value, so a failed reading leaves out
        // untouched.
        double out = 12.5;
        EXPECT_EQ(kv_hid_cpu_temperature(&out), c.ok) << c.tree;
        EXPECT_EQ(out, c.celsius) << c.tree;
    }

    // Readings of 0, below 0 or from 130 °C up are left out; with none left, no reading.
    TempTree t;
    const QList<std::pair<const char*, const char*>> inputs = {
        {"Core 0", "61000"}, {"Core 1", "0"}, {"Core 2", "-5000"}, {"Core 3", "130000"}, {"Core 4", "59000"}};
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/name"), "coretemp\n");
    int n = 1;
    for (const auto& [label, milli] : inputs) {
        t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp%1_label").arg(n), label);
        t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp%1_input").arg(n), milli);
        ++n;
    }
    const QByteArray root = t.root().toLocal8Bit();
    kv_sensors_set_root(root.constData());
    double out = 0;
    // Of 61, 0, -5, 130 and 59 °C only 61 and 59 are kept, a mean of 60.
    EXPECT_EQ(kv_hid_cpu_temperature(&out), 1);
    EXPECT_EQ(out, 60.0);
    // Setting temp1 to 0 and temp5 to 135 °C removes both kept readings; with none left the call
    // returns 0 and out keeps its 7.
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp1_input"), "0");
    t.write(QStringLiteral("sys/class/hwmon/hwmon0/temp5_input"), "135000");
    out = 7;
    EXPECT_EQ(kv_hid_cpu_temperature(&out), 0);
    EXPECT_EQ(out, 7);
    // Reset before the TempTree is removed.
    kv_sensors_set_root(nullptr);
}
