/*
 * Runs Scanner against recorded system_profiler output and fixture Linux trees, then checks what
 * reaches MachineInfo, BatteryInfo, SSDInfo and the assembled HealthReport. FakeTools takes the
 * place of the command runner: tests record output per report type, and its calls list shows every
 * command asked for, in order. scanSources bundles a root tree, the tools, the NVMe record to hand
 * back, and a shared list that collects the device paths the record was requested for. Where a
 * recorded report answers, its fields are used, and the tree's files fill in what it leaves unset.
 */
#include "health/health_scanner.h"
#include "health/model_catalogs.h"
#include "health_test_support.h"
#include "platform/system_reports.h"
#include "scanner_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

kv_nvme_smart record(int criticalWarning, int percentUsed)
{
    // Builds a valid, capable record with the given critical-warning value and percentage used.
    kv_nvme_smart s{};
    s.ok = 1;
    s.capable = 1;
    s.critical_warning = criticalWarning;
    s.percent_used = percentUsed;
    s.temperature_c = 38;
    s.power_on_hours = 1520;
    return s;
}

kv_nvme_smart deniedRecord()
{
    // Builds a record that is capable but unread: ok stays 0 and ioreturn holds -EACCES. A scan
    // given it must report no status and no failure.
    kv_nvme_smart s{};
    s.capable = 1;
    s.ioreturn = -EACCES;
    return s;
}

} // namespace

TEST(Scanner, ProfilerReport)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({"SPHardwareDataType":[{"machine_name":"iMac"}]})", true},
        {R"([{"machine_name":"iMac"}])", false}, // not a dictionary
        {R"({"SPHardwareDataType":[)", false},   // cut short by a time-out
        {"", false},
    };
    // profiler() returns a value only when the output parses to a JSON object; a top-level array,
    // truncated JSON and empty output all give nothing.
    for (const auto& [out, parsed] : cases) {
        // Each case uses a fresh FakeTools, so calls->value(0) is that case's first command.
        FakeTools tools;
        tools.record("SPHardwareDataType", out);
        EXPECT_EQ(Scanner::profiler(u8("SPHardwareDataType"), tools.runner()).has_value(), parsed) << out;
        EXPECT_EQ(tools.calls->value(0), u8("system_profiler SPHardwareDataType -json 30"));
    }
    // With nothing recorded for the type, the runner's answer yields no report.
    EXPECT_FALSE(Scanner::profiler(u8("SPHardwareDataType"), FakeTools().runner()));
}

TEST(Scanner, MachineFromHardwareReports)
{
    struct Case {
        const char* what;
        const char* report; // recorded file, raw JSON, or nothing
        const char* root;   // fixture tree, or nothing for an empty tree
        const char *model, *marketing, *chip, *memory, *serial, *masked;
        std::optional<QString> activationLock;
    };
    const Case cases[] = {
        {"Apple silicon", "hardware_apple_silicon.json", "macbookpro14_1", "MacBookPro14,1", "MacBook Pro",
         "Apple M1 Pro", "16 GB", "FVFHX1ABQ6L4", "FVF•••••Q6L4", u8("activation_lock_disabled")},
        {"Intel: cpu_type; memory not a text", "hardware_intel.json", "thinkpad_t480", "20L5CTO1WW",
         "MacBook Pro", "Quad-Core Intel Core i7", "8 GB", "C02Z1X", "C02Z1X", std::nullopt},
        {"no chip keys: the processor's name", R"({"SPHardwareDataType":[{"serial_number":"C02ABCDEFGH1"}]})",
         "xps_nvme", "XPS 13 9310", "Máy tính", "11th Gen Intel(R) Core(TM) i7-1185G7 @ 3.00GHz", "16 GB",
         "C02ABCDEFGH1", "C02•••••FGH1", std::nullopt},
        {"empty list: no brand fallback", R"({"SPHardwareDataType":[]})", "macbookpro14_1", "MacBookPro14,1",
         "Mac", "", "8 GB", "", "—", std::nullopt},
        {"list of something else", R"({"SPHardwareDataType":[{"cpu_type":"x"}, 3]})", "macbookpro14_1",
         "MacBookPro14,1", "Mac", "", "8 GB", "", "—", std::nullopt},
        {"this machine: firmware and processor", nullptr, "macbookpro14_1", "MacBookPro14,1", "Mac",
         "Intel(R) Core(TM) i5-7360U CPU @ 2.30GHz", "8 GB", "C02VK1XYHV2N", "C02•••••HV2N", std::nullopt},
        {"this machine: serial unreadable", nullptr, "desktop_luks", "MS-7C56", "Máy tính",
         "AMD Ryzen 7 5800X 8-Core Processor", "32 GB", "", "—", std::nullopt},
        {"nothing at all", nullptr, nullptr, "", "Máy tính", "", "", "", "—", std::nullopt},
    };
    // A report name ending in .json loads a recorded fixture file, other text is used as raw
    // output, and nullptr records nothing, so the profiler gives no answer.
    for (const Case& c : cases) {
        FakeTools tools;
        if (c.report && QByteArrayView(c.report).endsWith(".json"))
            tools.recordFile("SPHardwareDataType", c.report);
        else if (c.report)
            tools.record("SPHardwareDataType", c.report);
        TempTree empty;
        // Without a root the scan reads a fresh empty temporary tree, so every field taken from
        // the tree is empty.
        const MachineInfo m =
            Scanner::readMachine(scanSources(c.root ? linuxTree(c.root) : empty.root(), tools));
        // A usable hardware entry's fields win and missing ones come from the tree, as the
        // processor name does for "no chip keys". An empty list, or a list holding a
        // non-dictionary, still counts as an answer: chip and serial stay empty although the
        // macbookpro14_1 tree has both, while model and memory still come from the tree.
        EXPECT_EQ(m.modelIdentifier, u8(c.model)) << c.what;
        EXPECT_EQ(m.marketingName(), u8(c.marketing)) << c.what;
        EXPECT_EQ(m.chip, u8(c.chip)) << c.what;
        EXPECT_EQ(m.memory, u8(c.memory)) << c.what;
        EXPECT_EQ(m.serial, u8(c.serial)) << c.what;
        EXPECT_EQ(m.serialMasked, u8(c.masked)) << c.what;
        EXPECT_EQ(m.activationLock, c.activationLock) << c.what;
        EXPECT_TRUE(m.macOS.isEmpty()) << c.what; // never a Linux version read as macOS
        EXPECT_TRUE(m.ssdCapacity.isEmpty()) << c.what;
    }
}

TEST(Scanner, TheNameAMachineDoesNotGiveIsMadeInTheLanguageItIsShownIn)
{
    struct Case {
        const char* root;
        const char* report;
        const char *vi, *en;
    };
    const Case cases[] = {
        {"xps_nvme", nullptr, "Máy tính", "Computer"},
        {"macbookpro14_1", nullptr, "Mac", "Mac"},
        {"xps_nvme", R"({"SPHardwareDataType":[{"machine_name":"XPS 13"}]})", "XPS 13", "XPS 13"},
    };
    for (const Case& c : cases) {
        FakeTools tools;
        if (c.report)
            tools.record("SPHardwareDataType", c.report);
        // The neutral name is chosen when marketingName() is called, not when the machine is read.
        // For a non-Mac without a profiler name, the text follows the language in effect when it
        // is shown, whatever language the scan ran under; a Mac model and a name from the report
        // read the same in both.
        for (const bool scannedInEnglish : {false, true}) {
            LangScope scanned(scannedInEnglish);
            const MachineInfo m = Scanner::readMachine(scanSources(linuxTree(c.root), tools));
            for (const bool english : {false, true}) {
                LangScope shown(english);
                EXPECT_EQ(m.marketingName(), u8(english ? c.en : c.vi)) << c.root << " " << scannedInEnglish;
            }
        }
    }
}

TEST(Scanner, BatteryCapacities)
{
    struct Case {
        const char* what;
        Dict registry;
        std::optional<std::int64_t> design, max;
    };
    const Case cases[] = {
        {"Apple silicon: nominal",
         {{"MaxCapacity", 92},
          {"NominalChargeCapacity", 4382},
          {"AppleRawMaxCapacity", 4410},
          {"DesignCapacity", 4382}},
         4382,
         4382},
        {"Intel: raw maximum",
         {{"MaxCapacity", 4500},
          {"NominalChargeCapacity", 4382},
          {"AppleRawMaxCapacity", 4410},
          {"DesignCapacity", 5103}},
         5103,
         4410},
        {"a percentage is never a capacity",
         {{"MaxCapacity", 87}, {"NominalChargeCapacity", 5790}},
         std::nullopt,
         5790},
        {"Intel: usable capacity field", {{"MaxCapacity", 4980}}, std::nullopt, 4980},
        {"design from battery data",
         {{"DesignCapacity", 0}, {"BatteryData", Dict{{"DesignCapacity", 5103}}}},
         5103,
         std::nullopt},
    };
    // Design comes from DesignCapacity, or from BatteryData's when the top-level value is 0. For
    // the maximum, a MaxCapacity small enough to be a percentage (92, 87) is ignored and
    // NominalChargeCapacity is used instead. When MaxCapacity is itself a capacity,
    // AppleRawMaxCapacity wins over it (4410, not 4500 or 4382), and MaxCapacity alone is used
    // when nothing else is given.
    for (const Case& c : cases) {
        const BatteryInfo b = Scanner::readBattery(PlistValue(c.registry), std::nullopt);
        EXPECT_TRUE(b.present) << c.what;
        EXPECT_EQ(b.designCapacity, c.design) << c.what;
        EXPECT_EQ(b.maxCapacity, c.max) << c.what;
    }
}

TEST(Scanner, BatteryFiguresAndAdapter)
{
    const Dict registry{{"CycleCount", 318},         {"Temperature", 3050},
                        {"Voltage", 12345},          {"IsCharging", true},
                        {"ExternalConnected", true}, {"AdapterDetails", Dict{{"Watts", 61}}}};
    // Registry units are converted: Temperature 3050 hundredths → 30.5 °C and Voltage 12345 mV →
    // 12.345 V. With no separate adapter record, the registry's own AdapterDetails gives 61 W, and
    // readBattery leaves the condition, rating and analysis unset.
    const BatteryInfo plain = Scanner::readBattery(PlistValue(registry), std::nullopt);
    EXPECT_EQ(plain.cycleCount, 318);
    EXPECT_EQ(plain.temperatureC, 30.5);
    EXPECT_EQ(plain.voltageV, 12.345);
    EXPECT_TRUE(plain.isCharging);
    EXPECT_TRUE(plain.externalConnected);
    EXPECT_EQ(plain.adapterWatts, 61);
    EXPECT_FALSE(plain.adapterName);
    EXPECT_FALSE(plain.appleCondition);
    EXPECT_FALSE(plain.ratedCycles);
    EXPECT_FALSE(plain.truth);

    struct Case {
        const char* what;
        Dict adapter;
        std::optional<std::int64_t> watts;
        std::optional<QString> name;
        std::optional<double> volts, amps;
    };
    const Case cases[] = {
        {"full details",
         {{"Watts", 96}, {"Name", "96W USB-C Power Adapter"}, {"AdapterVoltage", 20500}, {"Current", 4700}},
         96,
         u8("96W USB-C Power Adapter"),
         20.5,
         4.7},
        {"Voltage when AdapterVoltage is missing",
         {{"Voltage", 20000}},
         61,
         std::nullopt,
         20.0,
         std::nullopt},
        {"AdapterVoltage wins",
         {{"Voltage", 20000}, {"AdapterVoltage", 15000}},
         61,
         std::nullopt,
         15.0,
         std::nullopt},
        {"AdapterVoltage not an integer",
         {{"Voltage", 20000}, {"AdapterVoltage", "15000"}},
         61,
         std::nullopt,
         20.0,
         std::nullopt},
        {"empty name, watts as text",
         {{"Name", ""}, {"Watts", "96"}},
         61,
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"empty details", {}, 61, std::nullopt, std::nullopt, std::nullopt},
    };
    // A separate adapter record overrides the registry's watts only with an integer, so the text
    // "96" leaves 61 W. AdapterVoltage is preferred over Voltage only when it is an integer (15000
    // mV → 15.0 V, otherwise Voltage's 20.0 V), Current 4700 mA → 4.7 A, and an empty Name counts
    // as no name.
    for (const Case& c : cases) {
        const BatteryInfo b = Scanner::readBattery(PlistValue(registry), PlistValue(c.adapter));
        EXPECT_EQ(b.adapterWatts, c.watts) << c.what;
        EXPECT_EQ(b.adapterName, c.name) << c.what;
        EXPECT_EQ(b.adapterVolts, c.volts) << c.what;
        EXPECT_EQ(b.adapterAmps, c.amps) << c.what;
    }

    // No registry record: the placeholder, and the adapter is not looked at.
    const BatteryInfo none = Scanner::readBattery(std::nullopt, PlistValue(Dict{{"Watts", 96}}));
    EXPECT_FALSE(none.present);
    EXPECT_FALSE(none.adapterWatts);
    EXPECT_FALSE(none.designCapacity);
}

TEST(Scanner, Condition)
{
    // readCondition takes the condition text from the power report; a missing report, or one whose
    // SPPowerDataType is not a list, gives no condition.
    const PlistValue power = PlistValue::parseJson(readAll(fixturePath(u8("battery/power_report.json"))));
    EXPECT_EQ(Scanner::readCondition(power), u8("Good"));
    EXPECT_EQ(Scanner::readCondition(std::nullopt), std::nullopt);
    EXPECT_EQ(Scanner::readCondition(PlistValue(Dict{{"SPPowerDataType", "x"}})), std::nullopt);
}

TEST(Scanner, DriveFromRecordedReports)
{
    struct Case {
        const char* what;
        const char* nvme;    // recorded file or raw JSON
        const char* storage; // recorded file or raw JSON
        const char *model, *status;
        bool storageAsked;
    };
    const Case cases[] = {
        {"external enclosure listed first", "nvme_external_first.json", nullptr, "APPLE SSD AP1024R",
         "Verified", false},
        {"failing drive", "nvme_intel.json", nullptr, "APPLE SSD AP0512M", "Failing", false},
        {"SATA drive: storage report", nullptr, "storage_sata.json", "APPLE SSD SM0256G", "Verified", true},
        {"every NVMe drive detachable",
         R"({"SPNVMeDataType":[{"_items":[{"detachable_drive":"yes","_name":"Ext"}]}]})", "storage_sata.json",
         "APPLE SSD SM0256G", "Verified", true},
        {"odd controllers are skipped",
         R"({"SPNVMeDataType":[{"_items":"none"},{"_items":[{"_name":"APPLE SSD AP0256Q","detachable_drive":1}]}]})",
         nullptr, "APPLE SSD AP0256Q", "—", false},
        {"a drive without a name lets the next controller try",
         R"({"SPNVMeDataType":[{"_items":[{"smart_status":"Verified"}]},{"_items":[{"device_model":"B","smart_status":"Failing"}]}]})",
         nullptr, "B", "Failing", false},
        {"the last \"/\" volume wins", nullptr,
         R"({"SPStorageDataType":[{"mount_point":"/","physical_drive":{"device_name":"A","smart_status":"Verified"}},
             {"mount_point":"/","physical_drive":"none"},
             {"mount_point":"/","physical_drive":{"smart_status":"Failing"}}]})",
         "—", "Failing", true},
        {"no reports", nullptr, nullptr, "—", "—", true},
    };
    // The NVMe report is searched controller by controller for the first non-detachable drive with
    // a name. Malformed controllers and unnamed drives are skipped, and a detachable_drive of 1
    // does not mark a drive detachable. The storage report is asked for only if no drive
    // qualifies; there the last volume at "/" with a physical-drive dictionary gives the status,
    // and a missing name shows as "—".
    for (const Case& c : cases) {
        FakeTools tools;
        const auto put = [&tools](const char* type, const char* value) {
            if (!value)
                return;
            if (QByteArrayView(value).endsWith(".json"))
                tools.recordFile(type, value);
            else
                tools.record(type, value);
        };
        put("SPNVMeDataType", c.nvme);
        put("SPStorageDataType", c.storage);
        TempTree empty;
        const SSDInfo s = Scanner::readSSD(scanSources(empty.root(), tools));
        EXPECT_EQ(s.model, u8(c.model)) << c.what;
        EXPECT_EQ(s.smartStatus, u8(c.status)) << c.what;
        EXPECT_EQ(tools.calls->contains(u8("system_profiler SPStorageDataType -json 30")), c.storageAsked)
            << c.what;
        // Reports alone never give a valid record: smart.ok stays 0 even for a Verified or Failing
        // status.
        EXPECT_EQ(s.smart.ok, 0) << c.what;
    }

    // The chosen entry's facts reach the extras: the internal drive's, not the enclosure's.
    FakeTools tools;
    // The "status" recording answers the fdesetup call, whose "FileVault is On." output sets
    // fileVault.
    tools.recordFile("SPNVMeDataType", "nvme_external_first.json").record("status", "FileVault is On.\n");
    TempTree empty;
    const SSDInfo s = Scanner::readSSD(scanSources(empty.root(), tools));
    // Capacity comes from the chosen internal entry, while totalBytes and freeBytes come from the
    // volume's space query, which is why the two sizes differ.
    EXPECT_EQ(s.extra.capacityBytes, 1000555581440);
    EXPECT_EQ(s.extra.firmware, std::nullopt); // an empty revision
    EXPECT_EQ(s.extra.linkSpeed, std::nullopt);
    EXPECT_EQ(s.extra.trim, true);
    EXPECT_EQ(s.extra.protocolName, u8("NVMe"));
    EXPECT_EQ(s.extra.fileVault, true);
    EXPECT_EQ(s.totalBytes, 500'000'000'000);
    EXPECT_EQ(s.freeBytes, 60'000'000'000);
}

TEST(Scanner, VolumeThatCannotBeRead)
{
    TempTree empty;
    ScanSources src = scanSources(empty.root());
    src.space = [](const QString&) { return std::optional<DiskSpace>(); };
    // When the space query fails, the sizes stay 0, and the file system and encryption stay
    // unknown.
    const SSDInfo s = Scanner::readSSD(src);
    EXPECT_EQ(s.totalBytes, 0);
    EXPECT_EQ(s.freeBytes, 0);
    EXPECT_FALSE(s.extra.fileSystem);
    EXPECT_FALSE(s.extra.encrypted);
}

TEST(ScanLinux, LaptopWithNvmeDrive)
{
    FakeTools tools;
    // Shared so the scan can append each device path it requests a log for and the test can
    // inspect the list afterwards.
    auto devices = std::make_shared<QStringList>();
    const QString root = linuxTree("xps_nvme");
    const HealthReport r = Scanner::scan(scanSources(root, tools, record(0, 4), devices));

    // scannedAt is the time scanClock() reports for these sources, not the wall clock.
    EXPECT_EQ(r.scannedAt, scanClock());
    EXPECT_EQ(r.machine.modelIdentifier, u8("XPS 13 9310"));
    EXPECT_EQ(r.machine.chip, u8("11th Gen Intel(R) Core(TM) i7-1185G7 @ 3.00GHz"));
    EXPECT_EQ(r.machine.memory, u8("16 GB"));
    EXPECT_EQ(r.machine.serialMasked, u8("7KX2Q53"));

    const BatteryInfo& b = r.battery;
    EXPECT_TRUE(b.present);
    EXPECT_EQ(b.designCapacity, 6710);
    EXPECT_EQ(b.maxCapacity, 5905);
    EXPECT_EQ(b.cycleCount, std::nullopt); // the gauge keeps no count
    EXPECT_EQ(b.voltageV, 8.512);
    EXPECT_TRUE(b.isCharging);
    EXPECT_TRUE(b.externalConnected);
    EXPECT_EQ(b.adapterWatts, 65);
    EXPECT_EQ(b.adapterVolts, 20.0);
    EXPECT_EQ(b.adapterAmps, 3.25);
    EXPECT_EQ(b.ratedCycles, std::nullopt);
    EXPECT_EQ(b.appleCondition, std::nullopt);
    ASSERT_TRUE(b.truth);
    EXPECT_EQ(b.reportedPercent(), 88); // 5905 of 6710

    const SSDInfo& s = r.ssd;
    // The scan makes exactly one log request, for the controller node under the tree's /dev.
    EXPECT_EQ(*devices, QStringList{root + u8("/dev/nvme0")});
    EXPECT_EQ(s.model, u8("PM9A1 NVMe Samsung 512GB"));
    EXPECT_EQ(s.smartStatus, u8("Verified"));
    EXPECT_EQ(s.smart.ok, 1);
    EXPECT_EQ(s.smart.percent_used, 4);
    EXPECT_EQ(s.extra.firmware, u8("GXA7401Q"));
    EXPECT_EQ(s.extra.interconnect, u8("PCI-Express"));
    EXPECT_EQ(s.extra.protocolName, u8("NVMe"));
    EXPECT_EQ(s.extra.linkSpeed, u8("16.0 GT/s"));
    EXPECT_EQ(s.extra.linkWidth, u8("x4"));
    EXPECT_EQ(s.extra.capacityBytes, 1000215216LL * 512);
    EXPECT_EQ(s.extra.fileSystem, u8("EXT4"));
    EXPECT_EQ(s.extra.encrypted, false);
    EXPECT_EQ(s.extra.fileVault, std::nullopt);
    EXPECT_EQ(s.extra.trim, true);
    EXPECT_EQ(r.ssdScore(), 86); // 4 % worn, 12 % free

    // Every tool is tried once, in order; none exists here. No storage report: the NVMe one named the drive.
    EXPECT_EQ(*tools.calls,
              (QStringList{u8("system_profiler SPHardwareDataType -json 30"),
                           u8("system_profiler SPPowerDataType -json 30"),
                           u8("system_profiler SPNVMeDataType -json 30"), u8("fdesetup status 20")}));
}

TEST(ScanLinux, LaptopWithTwoBatteriesAndSataDrive)
{
    FakeTools tools;
    auto devices = std::make_shared<QStringList>();
    const HealthReport r =
        Scanner::scan(scanSources(linuxTree("thinkpad_t480"), tools, record(0, 0), devices));

    // The first battery of the two, on battery power.
    const BatteryInfo& b = r.battery;
    EXPECT_TRUE(b.present);
    EXPECT_EQ(b.designCapacity, 2098); // 24.048 Wh at 11.46 V
    EXPECT_EQ(b.maxCapacity, 1700);
    EXPECT_EQ(b.cycleCount, 412);
    EXPECT_FALSE(b.isCharging);
    EXPECT_FALSE(b.externalConnected);
    EXPECT_EQ(b.adapterWatts, std::nullopt);
    ASSERT_TRUE(b.truth);
    // The analysis carries the first battery's serial, which confirms which of the two batteries
    // was read.
    EXPECT_EQ(b.truth->facts.serial, u8("4851"));

    // No NVMe drive: no log is asked for, and nothing is called failing.
    const SSDInfo& s = r.ssd;
    EXPECT_TRUE(devices->isEmpty());
    EXPECT_EQ(s.model, u8("Samsung SSD 860 EVO 500GB"));
    EXPECT_EQ(s.smartStatus, u8("—"));
    // The status is unknown, so the drive is not counted as failed.
    EXPECT_FALSE(s.smartFailed());
    EXPECT_EQ(s.smart.ok, 0);
    EXPECT_EQ(s.smart.capable, 0);
    EXPECT_EQ(s.extra.interconnect, u8("SATA"));
    EXPECT_EQ(s.extra.protocolName, std::nullopt);
    EXPECT_EQ(s.extra.firmware, std::nullopt);
    EXPECT_EQ(s.extra.trim, std::nullopt);
    EXPECT_EQ(s.extra.fileSystem, u8("EXT4"));
    EXPECT_TRUE(tools.calls->contains(u8("system_profiler SPStorageDataType -json 30")));
}

TEST(ScanLinux, EncryptedDesktopWithoutBattery)
{
    FakeTools tools;
    auto devices = std::make_shared<QStringList>();
    const QString root = linuxTree("desktop_luks");
    const HealthReport r = Scanner::scan(scanSources(root, tools, deniedRecord(), devices));

    EXPECT_FALSE(r.battery.present); // the mouse's battery is not the machine's
    EXPECT_FALSE(r.batteryScore());
    // With no machine battery, the power report is never requested.
    EXPECT_FALSE(tools.calls->contains(u8("system_profiler SPPowerDataType -json 30")));
    EXPECT_EQ(r.machine.memory, u8("32 GB"));

    // The log is asked of the controller under "/" (nvme1), not of the first one; without the
    // right to read it there is no record and no status, and the drive is not failing.
    const SSDInfo& s = r.ssd;
    EXPECT_EQ(*devices, QStringList{root + u8("/dev/nvme1")});
    EXPECT_EQ(s.model, u8("Samsung SSD 980 PRO 1TB"));
    EXPECT_EQ(s.smartStatus, u8("—"));
    EXPECT_EQ(s.smart.ok, 0);
    EXPECT_EQ(s.smart.capable, 1);
    EXPECT_EQ(s.smart.ioreturn, -EACCES);
    EXPECT_EQ(s.extra.encrypted, true);
    EXPECT_EQ(s.extra.fileSystem, u8("BTRFS"));
    EXPECT_EQ(s.extra.firmware, u8("5B2QGXA7"));
    // Without a valid record no wear is applied: 100 minus 10 for 12 % free.
    EXPECT_EQ(r.ssdScore(), 90); // 12 % free
    {
        LangScope vi(false);
        EXPECT_TRUE(r.verdict().detail.startsWith(u8("Máy không dùng pin nên điểm chỉ tính theo ổ SSD.")));
    }
}

TEST(ScanLinux, MacHardware)
{
    FakeTools tools;
    // record(0x04, 12) supplies a non-zero critical warning together with 12 % wear.
    const HealthReport r = Scanner::scan(scanSources(linuxTree("macbookpro14_1"), tools, record(0x04, 12)));

    EXPECT_EQ(r.machine.modelIdentifier, u8("MacBookPro14,1"));
    EXPECT_EQ(r.machine.serialMasked, u8("C02•••••HV2N"));
    EXPECT_EQ(r.machine.marketingName(), u8("Mac"));
    EXPECT_TRUE(r.machine.macOS.isEmpty());

    const BatteryInfo& b = r.battery;
    // The rated cycle count comes from the model catalog for this identifier, and the next check
    // requires that the catalog has one.
    EXPECT_EQ(b.ratedCycles, BatteryCatalog::ratedCycles(u8("MacBookPro14,1")));
    EXPECT_TRUE(b.ratedCycles);
    EXPECT_EQ(b.designCapacity, 4776);
    EXPECT_EQ(b.maxCapacity, 3958);
    EXPECT_EQ(b.cycleCount, 321);
    EXPECT_TRUE(b.externalConnected);
    ASSERT_TRUE(b.truth);
    EXPECT_TRUE(b.truth->spec); // the model's factory battery is known
    EXPECT_EQ(b.truth->facts.manufacturer, u8("SMP"));

    // A critical warning is a failing drive.
    EXPECT_EQ(r.ssd.model, u8("APPLE SSD AP0256J"));
    EXPECT_EQ(r.ssd.smartStatus, u8("Failing"));
    EXPECT_EQ(r.ssd.extra.firmware, u8("16.14.01"));
    EXPECT_EQ(r.ssd.extra.linkSpeed, u8("8.0 GT/s"));
    // The failed status pulls the score far below what 12 % wear alone would give.
    EXPECT_EQ(r.ssdScore(), 10);
}

TEST(ScanLinux, RecordedReportsComeFirst)
{
    // Where the system profiler answers, its reports are read; the machine's own facts fill the rest.
    FakeTools tools;
    tools.recordFile("SPHardwareDataType", "hardware_apple_silicon.json")
        .recordFile("SPPowerDataType", "../battery/power_report.json")
        .recordFile("SPNVMeDataType", "nvme_intel.json");
    // Each recorded report supplies its own part: the chip from the hardware report, the condition
    // and spMaxPct from the power report, and the model, status and firmware from the NVMe one.
    // The status is Failing although record(0, 1) describes a healthy log.
    const HealthReport r = Scanner::scan(scanSources(linuxTree("macbookpro14_1"), tools, record(0, 1)));
    EXPECT_EQ(r.machine.chip, u8("Apple M1 Pro"));
    EXPECT_EQ(r.battery.appleCondition, u8("Good"));
    ASSERT_TRUE(r.battery.truth);
    EXPECT_EQ(r.battery.truth->facts.spMaxPct, 89);
    EXPECT_EQ(r.ssd.model, u8("APPLE SSD AP0512M"));
    EXPECT_EQ(r.ssd.smartStatus, u8("Failing"));
    EXPECT_EQ(r.ssd.extra.firmware, u8("1161.140"));
}

TEST(ScanLinux, EveryPairOfFullAndDesignFiguresGivesTheHealth)
{
    // Health is full against design in whichever unit the battery counts, with or without a design
    // voltage; a capacity in mAh only where the battery gives one. A charge level alone reads nothing.
    struct Case {
        const char* root;
        std::optional<std::int64_t> health;
        std::optional<std::int64_t> design; // mAh
    };
    const Case cases[] = {
        {"battery_energy_no_voltage", 82, std::nullopt}, // 39.36 of 48 Wh
        {"battery_charge_only", 78, 4000},               // 3.1 of 4 Ah
        {"battery_capacity_only", std::nullopt, std::nullopt},
        {"thinkpad", 70, 4949}, // energies with the design voltage: 40 of 57.02 Wh
        {"xps_nvme", 88, 6710}, // charges
        {"desktop_luks", std::nullopt, std::nullopt},
    };
    // Worked figures: 39.36/48 Wh = 82 %, 3.1/4 Ah = 77.5 % → 78, and 40/57.02 Wh ≈ 70.2 % → 70.
    // The capacity-only tree gives its present battery no health and no score, and
    // conditionUnread() is true for it; the desktop's only battery is a peripheral's, so the
    // machine has none.
    for (const Case& c : cases) {
        // Nothing is recorded for the profiler, so every battery figure comes from the tree's
        // files.
        const HealthReport r = Scanner::scan(scanSources(linuxTree(c.root), FakeTools{}, {}));
        const BatteryInfo& b = r.battery;
        EXPECT_EQ(b.present, std::string_view(c.root) != "desktop_luks") << c.root;
        EXPECT_EQ(b.healthPercent(), c.health) << c.root;
        EXPECT_EQ(b.reportedPercent(), c.health) << c.root;
        EXPECT_EQ(b.designCapacity, c.design) << c.root;
        EXPECT_EQ(r.batteryScore().has_value(), c.health.has_value()) << c.root;
        EXPECT_EQ(b.conditionUnread(), b.present && !c.health) << c.root;
    }
}

TEST(ScanLinux, ThePowerReportStandsInOnlyForAPairOfFigures)
{
    // Reads the maximum-capacity text of the first power item that SystemReports::power builds
    // from the tree, and returns nothing when no report is built.
    const auto percent = [](const QString& root) -> std::optional<QString> {
        const std::optional<PlistValue> power = SystemReports::power(root);
        if (!power)
            return std::nullopt;
        const PlistValue& item = (*power)["SPPowerDataType"].array()->first();
        return *item["sppower_battery_health_info"]["sppower_battery_health_maximum_capacity"].text();
    };
    // A full and a design figure in one unit make a report; a bare capacity level, or a
    // peripheral's battery, makes none.
    EXPECT_EQ(percent(linuxTree("battery_energy_no_voltage")), u8("82%"));
    EXPECT_EQ(percent(linuxTree("battery_capacity_only")), std::nullopt);
    EXPECT_EQ(percent(linuxTree("desktop_luks")), std::nullopt); // a mouse's battery only

    struct Case {
        const char* what;
        QList<std::pair<const char*, const char*>> files;
        std::optional<QString> percent;
    };
    const Case cases[] = {
        {"a new battery above its design",
         {{"energy_full", "50000000"}, {"energy_full_design", "48000000"}},
         u8("100%")},
        {"half away from zero", {{"charge_full", "3925"}, {"charge_full_design", "5000"}}, u8("79%")},
        {"charges before energies",
         {{"charge_full", "3000"},
          {"charge_full_design", "4000"},
          {"energy_full", "1"},
          {"energy_full_design", "2"}},
         u8("75%")},
        {"a pair in two units",
         {{"charge_full", "3000000"}, {"energy_full_design", "48000000"}},
         std::nullopt},
        {"a design of 0", {{"energy_full", "39000000"}, {"energy_full_design", "0"}}, std::nullopt},
        {"a full charge of 0", {{"energy_full", "0"}, {"energy_full_design", "48000000"}}, std::nullopt},
    };
    // The percentage is full over design, rounded half away from zero and capped at 100: 3925/5000
    // = 78.5 → 79, and 50/48 → 100 %. Charges are used over energies when both exist (3000/4000 =
    // 75 %, not 1/2). A pair split across units, or a zero on either side, gives nothing.
    for (const Case& c : cases) {
        TempTree t;
        // Each case writes a fresh BAT0 typed as a battery, and every value ends in a newline as
        // sysfs files do.
        t.write(u8("sys/class/power_supply/BAT0/type"), "Battery\n");
        for (const auto& [file, value] : c.files)
            t.write(u8("sys/class/power_supply/BAT0/") + QLatin1String(file), QByteArray(value) + '\n');
        EXPECT_EQ(percent(t.root()), c.percent) << c.what;
    }
}
