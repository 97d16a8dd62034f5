/*
 * Tests RAMProbe. `availableFromPages` turns page counts into bytes, and `applyProfiler` fills the
 * memory type, speed, maker, soldered flag and slot list from a system-profiler memory report.
 * `read` gathers totals, available memory, swap use and pressure from proc files under a given
 * root, then runs the profiler once through a ToolRunner. A missing file or a failed tool leaves
 * the matching fields at their empty or zero defaults.
 */
#include "perf/ram_probe.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

PlistValue report(const char* json)
{
    // The JSON text is parsed into the same PlistValue tree that a real profiler report produces.
    return PlistValue::parseJson(QByteArray(json));
}

std::optional<QString> text(const char* s)
{
    // Wraps a literal as an optional so the case table below can state expected strings tersely.
    return QString::fromUtf8(s);
}

} // namespace

TEST(RAMProbe, AvailableFromPageCounts)
{
    // Both results are page counts times the 16384-byte page size: 1300 and 600 pages. Raising the
    // fourth count by 1700 pages lowers the result by only 700, so its subtraction is bounded.
    EXPECT_EQ(RAMProbe::availableFromPages(1000, 500, 100, 300, 16384), 21'299'200u);
    EXPECT_EQ(RAMProbe::availableFromPages(1000, 500, 100, 2000, 16384), 9'830'400u);
}

TEST(RAMProbe, ProfilerMemoryReports)
{
    struct Case {
        const char* name;
        const char* json;
        std::optional<QString> type, speed, maker;
        std::optional<bool> soldered;
        QList<RAMSlot> slots;
    };
    // When there is no `_items` list, the report describes memory on the chip, which counts as
    // soldered even when the report says it is upgradeable. With slots, soldered follows an
    // explicit "No" and is otherwise false. Empty slots appear as "?" without a description. Type,
    // speed and maker come from the first slot whose value is known, so "Unknown", "empty" and
    // "Empty" values are skipped, while a slot's description keeps its type text as given.
    const Case cases[] = {
        {"memory on the chip, upgradeable said yes",
         R"({"SPMemoryDataType":[{"SPMemoryDataType":"16 GB","dimm_manufacturer":"Hynix","dimm_type":"LPDDR5",
             "is_memory_upgradeable":"Yes"}]})",
         text("LPDDR5"),
         std::nullopt,
         text("Hynix"),
         true,
         {}},
        {"modules with an empty slot first",
         R"({"SPMemoryDataType":[{"is_memory_upgradeable":"Yes","_items":[
             {"dimm_size":"Empty","dimm_type":"empty","dimm_speed":"empty"},
             {"_name":"DIMM1","dimm_size":"8 GB","dimm_type":"DDR4","dimm_speed":"2667 MHz",
              "dimm_manufacturer":"0x80CE"}]}]})",
         text("DDR4"),
         text("2667 MHz"),
         text("0x80CE"),
         false,
         {RAMSlot{QStringLiteral("?"), std::nullopt},
          RAMSlot{QStringLiteral("DIMM1"), QStringLiteral("8 GB DDR4")}}},
        {"modules, upgradeable missing; an unknown type stays in the description",
         R"({"SPMemoryDataType":[{"_items":[
             {"_name":"BANK 0","dimm_size":"4 GB","dimm_type":"Unknown","dimm_speed":"1600 MHz","dimm_manufacturer":"Unknown"},
             {"_name":"BANK 1","dimm_size":"4 GB","dimm_type":"DDR3","dimm_speed":"1867 MHz","dimm_manufacturer":"Samsung"}]}]})",
         text("DDR3"),
         text("1600 MHz"),
         text("Samsung"),
         false,
         {RAMSlot{QStringLiteral("BANK 0"), QStringLiteral("4 GB Unknown")},
          RAMSlot{QStringLiteral("BANK 1"), QStringLiteral("4 GB DDR3")}}},
        {"modules soldered",
         R"({"SPMemoryDataType":[{"is_memory_upgradeable":"No","_items":[
             {"_name":"BANK 0","dimm_size":"8 GB","dimm_type":"LPDDR3"}]}]})",
         text("LPDDR3"),
         std::nullopt,
         std::nullopt,
         true,
         {RAMSlot{QStringLiteral("BANK 0"), QStringLiteral("8 GB LPDDR3")}}},
        {"an empty slot list is memory on the board",
         R"({"SPMemoryDataType":[{"_items":[],"dimm_type":"unknown","is_memory_upgradeable":"Yes"}]})",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true,
         {}},
        {"no memory item",
         R"({"SPMemoryDataType":[]})",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {}},
        {"another report",
         R"({"SPHardwareDataType":[{}]})",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        RAMInfo info;
        // Pressure is preset to check that `applyProfiler` leaves fields outside the profiler
        // report untouched.
        info.pressure = 2;
        RAMProbe::applyProfiler(info, report(c.json));
        EXPECT_EQ(info.type, c.type) << c.name;
        EXPECT_EQ(info.speed, c.speed) << c.name;
        EXPECT_EQ(info.maker, c.maker) << c.name;
        EXPECT_EQ(info.soldered, c.soldered) << c.name;
        EXPECT_EQ(info.slots, c.slots) << c.name;
        EXPECT_EQ(info.pressure, 2) << c.name;
    }
}

TEST(RAMProbe, ReadsTheSystemsFigures)
{
    TempTree t;
    // The temporary tree stands in for the root of the file system, so the probe reads these proc
    // files instead of the machine's.
    t.write(QStringLiteral("proc/meminfo"), "MemTotal:       16000000 kB\n"
                                            "MemAvailable:    8000000 kB\n"
                                            "SwapTotal:       2097148 kB\n"
                                            "SwapFree:        1048574 kB\n");
    t.write(QStringLiteral("proc/pressure/memory"), "some avg10=25.00 avg60=1.00 avg300=0.00 total=1\n"
                                                    "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
    int profilerCalls = 0;
    // Acts as if the profiler tool were not installed, and checks the exact arguments the probe
    // passes.
    const ToolRunner noProfiler = [&](const QString&, const QStringList& args, double) {
        ++profilerCalls;
        EXPECT_EQ(args, (QStringList{QStringLiteral("SPMemoryDataType"), QStringLiteral("-json")}));
        return ToolResult{-1, {}, QStringLiteral("No such file or directory")};
    };
    const RAMInfo info = RAMProbe::read(t.root(), noProfiler);
    EXPECT_EQ(profilerCalls, 1);
    // 16,000,000 kB is 16,384,000,000 bytes, about 15.26 GiB, which rounds up to 16 GiB.
    EXPECT_EQ(info.totalBytes, 16ULL << 30); // MemTotal rounded up to whole GiB
    EXPECT_EQ(info.availableBytes, 8'000'000ULL * 1024);
    // Swap used is total minus free: 2,097,148 − 1,048,574 = 1,048,574 kB.
    EXPECT_EQ(info.swapUsed, 1'048'574ULL * 1024);
    // A `some avg10` of 25 gives level 2, while a missing pressure file leaves the level at 1.
    EXPECT_EQ(info.pressure, 2);
    EXPECT_EQ(info.soldered, std::nullopt);
    EXPECT_TRUE(info.slots.isEmpty());
    EXPECT_EQ(RAMProbe::available(t.root()), 8'000'000ULL * 1024);

    // A recorded report through the runner fills the profiler's facts.
    const ToolRunner profiler = [](const QString&, const QStringList&, double) {
        return ToolResult{
            0,
            QStringLiteral(R"({"SPMemoryDataType":[{"dimm_type":"LPDDR4X","dimm_manufacturer":"Micron"}]})"),
            {}};
    };
    const RAMInfo mac = RAMProbe::read(t.root(), profiler);
    EXPECT_EQ(mac.type, QStringLiteral("LPDDR4X"));
    // The report has no slot list, so it is read as memory on the chip and counts as soldered.
    EXPECT_EQ(mac.soldered, true);

    TempTree empty;
    // With no proc files, every figure stays zero and pressure stays at 1, rather than the read
    // failing.
    const RAMInfo nothing = RAMProbe::read(empty.root(), noProfiler);
    EXPECT_EQ(nothing.availableBytes, 0u);
    EXPECT_EQ(nothing.swapUsed, 0u);
    EXPECT_EQ(nothing.pressure, 1);
    EXPECT_EQ(RAMProbe::available(empty.root()), 0u);
}
