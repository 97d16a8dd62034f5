/*
 * Checks SSDExtraReader, which gathers drive facts from three sources: a system-profiler NVMe
 * entry (firmware, link, TRIM, size), a list of registry device dictionaries (interconnect and,
 * from NVMe-capable internal devices, firmware), and volume facts passed in directly. It also
 * checks reading the FileVault state from fdesetup status output through a ToolRunner, and the
 * texts for NVMe critical-warning bits.
 */
#include "health/ssd_extra_reader.h"
#include "health_test_support.h"
#include "scanner_test_support.h"

#include <gtest/gtest.h>

namespace {

// Builds one registry device: a protocol dictionary with its location and, when given, its
// interconnect, plus an NVMe SMART Capable value of any kind and an optional firmware revision.
PlistValue device(const char* location, std::optional<const char*> interconnect, PlistValue nvmeCapable,
                  std::optional<const char*> firmware = std::nullopt)
{
    Dict protocol{{"Physical Interconnect Location", location}};
    if (interconnect)
        protocol.insert(u8("Physical Interconnect"), *interconnect);
    Dict d{{"Protocol Characteristics", protocol}, {"NVMe SMART Capable", nvmeCapable}};
    if (firmware)
        d.insert(u8("Firmware Revision"), *firmware);
    return PlistValue(d);
}

} // namespace

TEST(SSDExtra, NvmeEntry)
{
    const PlistValue entry(Dict{{"device_revision", "5B2QGXA7"},
                                {"spnvme_linkspeed", "8.0 GT/s"},
                                {"spnvme_linkwidth", ""},
                                {"spnvme_trim_support", "Yes"},
                                {"size_in_bytes", 1000555581440}});
    // read takes the NVMe entry, the registry devices, then file system, encryption and FileVault;
    // only the entry is given here.
    const SSDExtra x = SSDExtraReader::read(&entry, {}, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(x.firmware, u8("5B2QGXA7"));
    EXPECT_EQ(x.linkSpeed, u8("8.0 GT/s"));
    // An empty link width counts as absent, and interconnect stays unset because it comes only
    // from registry devices.
    EXPECT_EQ(x.linkWidth, std::nullopt); // empty
    EXPECT_EQ(x.trim, true);
    EXPECT_EQ(x.capacityBytes, 1000555581440);
    // protocolName is NVMe merely because an entry was passed.
    EXPECT_EQ(x.protocolName, u8("NVMe"));
    EXPECT_EQ(x.interconnect, std::nullopt);

    // TRIM text is matched regardless of case: yes gives true, any other text false, and a
    // non-text value or none leaves it unknown.
    const std::pair<PlistValue, std::optional<bool>> trims[] = {{PlistValue("yes"), true},
                                                                {PlistValue("No"), false},
                                                                {PlistValue("unknown"), false},
                                                                {PlistValue(1), std::nullopt},
                                                                {PlistValue(), std::nullopt}};
    for (const auto& [value, trim] : trims) {
        const PlistValue e(Dict{{"spnvme_trim_support", value}, {"size_in_bytes", "1000"}});
        const SSDExtra t = SSDExtraReader::read(&e, {}, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(t.trim, trim);
        EXPECT_EQ(t.capacityBytes, std::nullopt); // a text is no size
    }
}

TEST(SSDExtra, RegistryWalk)
{
    struct Case {
        const char* what;
        bool nvmeEntry; // an entry without a revision
        QList<PlistValue> devices;
        std::optional<QString> interconnect, firmware, protocol;
    };
    // Firmware comes only from an internal device whose NVMe SMART Capable is the Boolean true;
    // external devices are skipped, an internal one without an interconnect lets the next set it,
    // an NVMe-capable device overrides an interconnect taken earlier but a later non-NVMe device
    // does not, and a device without a protocol dictionary contributes nothing, not even its
    // firmware.
    const Case cases[] = {
        {"Apple silicon: firmware from the NVMe block device",
         true,
         {device("Internal", "Apple Fabric", true, "532.140.2")},
         u8("Apple Fabric"),
         u8("532.140.2"),
         u8("NVMe")},
        {"internal SATA drive, no NVMe entry",
         false,
         {device("Internal", "SATA", false, "RVT04B6Q")},
         u8("SATA"),
         std::nullopt,
         std::nullopt},
        {"an external disk never counts",
         false,
         {device("External", "USB", true, "1.0"), device("Internal", "PCI-Express", false)},
         u8("PCI-Express"),
         std::nullopt,
         std::nullopt},
        {"a later internal NVMe device replaces the first",
         false,
         {device("Internal", "SATA", false), device("Internal", "PCI-Express", true, "1161.140"),
          device("Internal", "USB", false)},
         u8("PCI-Express"),
         u8("1161.140"),
         u8("NVMe")},
        {"an absent interconnect lets the next one try",
         false,
         {device("Internal", std::nullopt, false), device("Internal", "SATA", false)},
         u8("SATA"),
         std::nullopt,
         std::nullopt},
        {"only a Boolean true is NVMe capable",
         false,
         {device("Internal", "PCI-Express", 1, "9")},
         u8("PCI-Express"),
         std::nullopt,
         std::nullopt},
        {"no protocol dictionary",
         false,
         {PlistValue(Dict{{"NVMe SMART Capable", true}, {"Firmware Revision", "x"}})},
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The entry has no device_revision, so in the first case the firmware must come from the
        // registry device.
        const PlistValue entry(Dict{{"spnvme_trim_support", "Yes"}});
        const SSDExtra x = SSDExtraReader::read(c.nvmeEntry ? &entry : nullptr, c.devices, std::nullopt,
                                                std::nullopt, std::nullopt);
        EXPECT_EQ(x.interconnect, c.interconnect) << c.what;
        EXPECT_EQ(x.firmware, c.firmware) << c.what;
        // With an NVMe entry the protocol is NVMe in every case; otherwise it is NVMe only when a
        // capable device was found.
        EXPECT_EQ(x.protocolName, c.nvmeEntry ? u8("NVMe") : c.protocol) << c.what;
    }
}

TEST(SSDExtra, VolumeFacts)
{
    // File system names are uppercased, and an empty name stays unset.
    const std::pair<const char*, std::optional<QString>> names[] = {{"apfs", u8("APFS")},
                                                                    {"ApFs", u8("APFS")},
                                                                    {"hfs", u8("HFS")},
                                                                    {"ext4", u8("EXT4")},
                                                                    {"", std::nullopt}};
    for (const auto& [name, shown] : names) {
        // Encryption and FileVault pass through as given; without an NVMe entry no protocol is
        // set.
        const SSDExtra x = SSDExtraReader::read(nullptr, {}, u8(name), true, false);
        EXPECT_EQ(x.fileSystem, shown) << name;
        EXPECT_EQ(x.encrypted, true);
        EXPECT_EQ(x.fileVault, false);
        EXPECT_EQ(x.protocolName, std::nullopt);
    }
    EXPECT_EQ(SSDExtraReader::read(nullptr, {}, std::nullopt, std::nullopt, std::nullopt).fileSystem,
              std::nullopt);
}

TEST(SSDExtra, FileVault)
{
    // The exact casing of FileVault is On or Off decides; a later note does not change it, so a
    // pending enable still reads off, while lowercase output is unknown.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"FileVault is On.\n", true},
        {"FileVault is Off.\n", false},
        {"FileVault is On.\nDeferred enablement appears to be active.\n", true},
        {"FileVault is Off, but will be enabled after the next restart.\n", false},
        {"filevault is on\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [out, on] : cases) {
        FakeTools tools;
        tools.record("status", out);
        EXPECT_EQ(SSDExtraReader::fileVaultOn(tools.runner()), on) << out;
        // Each check runs fdesetup once with the argument status and a 20 second timeout, as
        // FakeTools records it.
        EXPECT_EQ(*tools.calls, QStringList{u8("fdesetup status 20")});
    }
    EXPECT_EQ(SSDExtraReader::fileVaultOn(FakeTools().runner()), std::nullopt); // the tool does not exist
}

TEST(SSDExtra, CriticalWarningText)
{
    LangScope vi(false);
    // Bit 5 alone (32) has no text; 0x3F yields five entries, one for each of bits 0 to 4.
    EXPECT_TRUE(criticalWarningText(0).isEmpty());
    EXPECT_TRUE(criticalWarningText(32).isEmpty());
    EXPECT_EQ(criticalWarningText(5),
              (QStringList{u8("vùng dự phòng dưới ngưỡng"), u8("ổ báo độ tin cậy giảm")}));
    EXPECT_EQ(criticalWarningText(0x3F).size(), 5);
    LangScope en(true);
    // 0x1A sets bits 1, 3 and 4, and the texts come in bit order.
    EXPECT_EQ(criticalWarningText(0x1A),
              (QStringList{u8("temperature above threshold"), u8("media placed in read-only mode"),
                           u8("power-loss backup circuit failed")}));
}
