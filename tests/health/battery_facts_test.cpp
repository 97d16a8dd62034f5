/*
 * Tests BatteryTruth, which turns a registry dictionary and an optional profiler report into
 * BatteryFacts. The reader tests fix how num, nums, str, decodeDate and makerName treat each kind
 * of plist value. The BatteryFacts tests check presence, and the order in which keys are tried
 * across the top level and the nested BatteryData dictionary for capacities and temperature. They
 * also cover cells, texts, dates, Boolean flags, merging the profiler report, two recorded
 * fixtures, and how realMAh chooses a capacity. The three helpers wrap dictionaries into the plist
 * shapes parse reads.
 */
#include "health/battery_facts.h"
#include "health_test_support.h"
#include "platform/plist_reader.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Wraps a registry dictionary for parse; by default there is no profiler report.
BatteryFacts parseRegistry(const Dict& registry, const std::optional<PlistValue>& profiler = std::nullopt)
{
    return BatteryTruth::parse(PlistValue(registry), profiler);
}

// Builds a report whose top level maps SPPowerDataType to the item list, where the profiler values
// are looked for.
PlistValue powerReport(const Array& items)
{
    return PlistValue(Dict{{"SPPowerDataType", items}});
}

// Nests the health values under sppower_battery_health_info in one report item.
PlistValue healthItem(const Dict& info)
{
    return PlistValue(Dict{{"sppower_battery_health_info", info}});
}

} // namespace

TEST(BatteryFactsReaders, Num)
{
    using BatteryTruth::num;
    // num takes integers, and reals truncated toward zero (87.9 gives 87, -2.7 gives -2). It takes
    // text holding only an optionally signed integer, with surrounding blanks trimmed. It rejects
    // reals or text that do not fit in 64 bits, text with units or decimals, and Booleans, bytes
    // and lists.
    struct {
        const char* name;
        PlistValue value;
        std::optional<std::int64_t> result;
    } cases[] = {
        {"absent", PlistValue(), std::nullopt},
        {"integer", PlistValue(4200), 4200},
        {"negative", PlistValue(-1500), -1500},
        {"real truncated", PlistValue(87.9), 87},
        {"negative real truncated", PlistValue(-2.7), -2},
        {"real out of range", PlistValue(1e30), std::nullopt},
        {"text", PlistValue(" 4200\n"), 4200},
        {"signed text", PlistValue("+12"), 12},
        {"empty text", PlistValue("  "), std::nullopt},
        {"text with unit", PlistValue("87%"), std::nullopt},
        {"decimal text", PlistValue("4.5"), std::nullopt},
        {"overflowing text", PlistValue("99999999999999999999"), std::nullopt},
        {"Boolean", PlistValue(true), std::nullopt},
        {"bytes", PlistValue::bytes("12"), std::nullopt},
        {"list", PlistValue(Array{1}), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num(c.value), c.result) << c.name;

    // nums keeps only the elements num accepts (1, "2" and 3.5 as 3), drops "x" and true, and
    // gives an empty list for anything that is not a list.
    EXPECT_EQ(BatteryTruth::nums(PlistValue(Array{1, "2", "x", 3.5, true})), (QList<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(BatteryTruth::nums(PlistValue(5)).isEmpty());
}

TEST(BatteryFactsReaders, Str)
{
    using BatteryTruth::str;
    // str trims whitespace and drops control characters such as \x01 and \x7f; bytes lose their
    // trailing NULs; blank text, non-ASCII bytes and numbers give nothing.
    EXPECT_EQ(str(PlistValue("  F5D123 \n")), u8("F5D123"));
    EXPECT_EQ(str(PlistValue("\x01\x02SMP\x7f")), u8("SMP"));
    EXPECT_EQ(str(PlistValue(" \t\n")), std::nullopt);
    EXPECT_EQ(str(PlistValue::bytes(QByteArray("bq20z451\0\0", 10))), u8("bq20z451"));
    EXPECT_EQ(str(PlistValue::bytes("caf\xc3\xa9")), std::nullopt); // not ASCII
    EXPECT_EQ(str(PlistValue(42)), std::nullopt);
    // 40 characters, counted as the user sees them, not as code units.
    const QString accent = QStringLiteral("e\u0301");
    QString long45;
    for (int i = 0; i < 45; ++i)
        long45 += accent;
    const std::optional<QString> cut = str(PlistValue(long45));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 80);
    EXPECT_EQ(str(PlistValue(QString(50, u'x')))->size(), 40);
}

TEST(BatteryFactsReaders, DecodeDate)
{
    using BatteryTruth::decodeDate;
    // Packed dates hold the year after 1980 from bit 9 up, the month in bits 5 to 8 and the day in
    // bits 0 to 4. Here 39 × 512 + 3 × 32 + 7 = 20071 decodes to 2019-03-07.
    const int packed2019 = (39 << 9) | (3 << 5) | 7;
    struct {
        const char* name;
        PlistValue value;
        std::optional<std::tuple<int, int, int>> ymd;
    } cases[] = {
        {"ISO text", PlistValue("2019-03-07"), std::tuple{2019, 3, 7}},
        {"text with extra numbers", PlistValue("2019/3/7 12:00"), std::tuple{2019, 3, 7}},
        {"day first", PlistValue("07/03/2019"), std::nullopt},
        {"two numbers", PlistValue("2019-03"), std::nullopt},
        {"month 13", PlistValue("2019-13-01"), std::nullopt},
        {"year 1994", PlistValue("1994-01-01"), std::nullopt},
        {"year 2046", PlistValue("2046-01-01"), std::nullopt},
        {"packed text is not packed", PlistValue(QString::number(packed2019)), std::nullopt},
        {"packed", PlistValue(packed2019), std::tuple{2019, 3, 7}},
        {"packed as real", PlistValue(double(packed2019)), std::tuple{2019, 3, 7}},
        {"packed day 0", PlistValue(packed2019 & ~0x1F), std::nullopt},
        {"packed month 0", PlistValue((39 << 9) | 7), std::nullopt},
        {"zero", PlistValue(0), std::nullopt},
        {"65536", PlistValue(65536), std::nullopt},
        {"packed year 1994", PlistValue((14 << 9) | (3 << 5) | 7), std::nullopt},
        {"absent", PlistValue(), std::nullopt},
    };
    // The presence check must pass before the parts are compared, so a wrongly accepted or
    // rejected date stops at its own case name.
    for (const auto& c : cases) {
        const std::optional<DateParts> d = decodeDate(c.value);
        ASSERT_EQ(d.has_value(), c.ymd.has_value()) << c.name;
        if (d) {
            EXPECT_EQ(std::tuple(d->year, d->month, d->day), *c.ymd) << c.name;
        }
    }
}

TEST(BatteryFactsReaders, MakerName)
{
    using BatteryTruth::makerName;
    // Known codes match without regard to case, and some longer names match too. The display name
    // carries a code in parentheses, sometimes as written ("atl" stays "atl"). A name that matches
    // nothing comes back unchanged.
    struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"SMP", "Simplo (SMP)"},      {"simplo", "Simplo (SMP)"}, {"dsy", "Desay (DSY)"},
        {"Sunwoda", "Sunwoda (SWD)"}, {"LG", "LG Chem (LGC)"},    {"atl", "ATL (atl)"},
        {"ATL NVT", "ATL (ATL NVT)"}, {"nvt", "ATL (nvt)"},       {"Samsung", "Samsung SDI"},
        {"DYN", "Dynapack (DYN)"},    {"cpt", "Celxpert (CPT)"},  {"Acme Cells", "Acme Cells"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makerName(u8(c.code)), u8(c.name)) << c.code;
}

// Without a registry nothing is taken from the report either, even a valid maximum capacity.
TEST(BatteryFacts, NoRegistryGivesEmptyFacts)
{
    const PlistValue report = powerReport({healthItem({{"sppower_battery_health_maximum_capacity", "87%"}})});
    const BatteryFacts f = BatteryTruth::parse(std::nullopt, report);
    EXPECT_FALSE(f.present);
    EXPECT_FALSE(f.appleSilicon);
    EXPECT_EQ(f.spMaxPct, std::nullopt);
    EXPECT_EQ(f.condition, std::nullopt);
    EXPECT_TRUE(f.qmax.isEmpty());
    EXPECT_TRUE(f.cellMV.isEmpty());
}

TEST(BatteryFacts, Presence)
{
    // The battery counts as absent only when BatteryInstalled reads as false or as the number 0; a
    // missing key or text that is no number counts as present.
    struct {
        const char* name;
        Dict registry;
        bool present;
    } cases[] = {
        {"key missing", {{"CycleCount", 3}}, true},
        {"Boolean false", {{"BatteryInstalled", false}}, false},
        {"Boolean true", {{"BatteryInstalled", true}}, true},
        {"text 0", {{"BatteryInstalled", "0"}}, false},
        {"number 1", {{"BatteryInstalled", 1}}, true},
        {"text that is no number", {{"BatteryInstalled", "yes"}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseRegistry(c.registry).present, c.present) << c.name;
}

TEST(BatteryFacts, CapacitiesAndFallbacks)
{
    // A zero design capacity on the top level does not hide the battery data's.
    BatteryFacts f = parseRegistry({{"DesignCapacity", 0}, {"BatteryData", Dict{{"DesignCapacity", 5103}}}});
    // The top-level zero is treated as absent, and BatteryData's own DesignCapacity still fills
    // designBD.
    EXPECT_EQ(f.designIO, std::nullopt);
    EXPECT_EQ(f.designBD, 5103);

    // A registry zero does not fall back to the battery data for the same key; the next key is tried.
    f = parseRegistry({{"AppleRawMaxCapacity", 0}, {"BatteryData", Dict{{"RawMaxCapacity", 4200}}}});
    EXPECT_EQ(f.rawMax, 4200);
    f = parseRegistry({{"AppleRawMaxCapacity", 0}, {"BatteryData", Dict{{"AppleRawMaxCapacity", 4300}}}});
    // The registry's zero blocks BatteryData's key of the same name, so no value is found; the
    // line above shows a different key is still tried.
    EXPECT_EQ(f.rawMax, std::nullopt);
    f = parseRegistry({{"BatteryData", Dict{{"AppleRawMaxCapacity", 4300}}}});
    EXPECT_EQ(f.rawMax, 4300);

    // NominalChargeCapacity is taken first. A negative FullChargeCapacity is passed over for
    // BatteryData's FccComp1.
    f = parseRegistry({{"NominalChargeCapacity", 4382}, {"BatteryData", Dict{{"FccComp1", 4000}}}});
    EXPECT_EQ(f.nominal, 4382);
    f = parseRegistry({{"FullChargeCapacity", -1}, {"BatteryData", Dict{{"FccComp1", 4000}}}});
    EXPECT_EQ(f.nominal, 4000);

    // A battery data value that is no dictionary counts as empty.
    f = parseRegistry({{"BatteryData", "junk"}, {"DesignCapacity", 5000}});
    EXPECT_EQ(f.designIO, 5000);
    EXPECT_EQ(f.designBD, std::nullopt);
}

TEST(BatteryFacts, AppleSiliconAndQmax)
{
    // A Qmax list in BatteryData marks appleSilicon, even when it is empty. Zero entries are
    // dropped from qmax, and MaxCapacity 0 leaves maxCapField empty.
    BatteryFacts f = parseRegistry({{"MaxCapacity", 100}, {"BatteryData", Dict{{"Qmax", Array{}}}}});
    EXPECT_TRUE(f.appleSilicon);
    f = parseRegistry({{"MaxCapacity", 5000}, {"BatteryData", Dict{{"Qmax", Array{4900, 0}}}}});
    EXPECT_TRUE(f.appleSilicon);
    EXPECT_EQ(f.qmax, (QList<std::int64_t>{4900}));
    f = parseRegistry({{"MaxCapacity", 5000}});
    EXPECT_FALSE(f.appleSilicon);
    f = parseRegistry({{"MaxCapacity", 0}});
    EXPECT_FALSE(f.appleSilicon);
    EXPECT_EQ(f.maxCapField, std::nullopt);
}

TEST(BatteryFacts, Temperature)
{
    // Temperature is normally in hundredths of a degree, rounded to one decimal with halves away
    // from zero (3055 gives 30.6). VirtualTemperature that falls in the kelvin range is read as
    // tenths of a kelvin (3031 gives 303.1 − 273.15, so 30.0). Values of -10 or 90 degrees and
    // beyond are rejected, and the next key is tried. A registry zero stops the fallback to
    // BatteryData.
    struct {
        const char* name;
        Dict registry;
        std::optional<double> celsius;
    } cases[] = {
        {"hundredths", {{"Temperature", 3050}}, 30.5},
        {"rounded half away", {{"Temperature", 3055}}, 30.6},
        {"virtual in tenths of kelvin", {{"Temperature", 0}, {"VirtualTemperature", 3031}}, 30.0},
        {"virtual outside the kelvin range is hundredths", {{"VirtualTemperature", 2000}}, 20.0},
        {"too hot, next key", {{"Temperature", 9500}, {"BatteryTemperature", 2810}}, 28.1},
        {"zero does not look at the battery data",
         {{"Temperature", 0}, {"BatteryData", Dict{{"Temperature", 2900}}}},
         std::nullopt},
        {"battery data when the registry has none", {{"BatteryData", Dict{{"Temperature", 2900}}}}, 29.0},
        {"first of a battery data list",
         {{"BatteryData", Dict{{"CellTemperature", Array{2750, 2800}}}}},
         27.5},
        {"below freezing", {{"Temperature", -550}}, -5.5},
        {"-10 is rejected", {{"Temperature", -1000}}, std::nullopt},
        {"90 is rejected", {{"Temperature", 9000}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> t = parseRegistry(c.registry).tempC;
        ASSERT_EQ(t.has_value(), c.celsius.has_value()) << c.name;
        if (t) {
            EXPECT_DOUBLE_EQ(*t, *c.celsius) << c.name;
        }
    }
}

TEST(BatteryFacts, TextsCellsAndDates)
{
    // The blank registry Serial gives way to BatteryData's. The zero cells are dropped from the
    // registry's voltage list. A junk date leaves mfg empty.
    BatteryFacts f = parseRegistry({{"Serial", "   "},
                                    {"BatteryData", Dict{{"Serial", "D86123"}, {"CellVoltage", Array{0, 0}}}},
                                    {"CellVoltage", Array{3800, 0, 3810}},
                                    {"ManufactureDate", "junk"}});
    EXPECT_EQ(f.serial, u8("D86123"));
    EXPECT_EQ(f.cellMV, (QList<std::int64_t>{3800, 3810}));
    EXPECT_EQ(f.mfg, std::nullopt);

    // When only LegacyBatteryInfo holds cell voltages they are used, and the date comes from
    // BatteryData.
    f = parseRegistry({{"LegacyBatteryInfo", Dict{{"CellVoltage", Array{4100, 4101}}}},
                       {"BatteryData", Dict{{"ManufactureDate", "2020-01-15"}}}});
    EXPECT_EQ(f.cellMV, (QList<std::int64_t>{4100, 4101}));
    ASSERT_TRUE(f.mfg);
    EXPECT_EQ(f.mfg->year, 2020);

    f = parseRegistry({{"IsCharging", 1}, {"ExternalConnected", true}, {"FullyCharged", "true"}});
    EXPECT_FALSE(f.isCharging); // only a Boolean counts
    EXPECT_TRUE(f.external);
    EXPECT_FALSE(f.fullyCharged);
}

TEST(BatteryFacts, ProfilerReport)
{
    // The report holds two health items with a charger item between them. The condition and
    // maximum percentage come from the last item ("78 %" reads as 78 despite the space), but the
    // cycles come from the first item that has them.
    const PlistValue report = powerReport({
        healthItem({{"sppower_battery_health", "Normal"},
                    {"sppower_battery_health_maximum_capacity", "91%"},
                    {"sppower_battery_cycle_count", 300}}),
        PlistValue(Dict{{"_name", "sppower_ac_charger_information"}}),
        healthItem({{"sppower_battery_health", "Service Recommended"},
                    {"sppower_battery_health_maximum_capacity", "78 %"},
                    {"sppower_battery_cycle_count", 310}}),
    });
    BatteryFacts f = parseRegistry({{"DesignCapacity", 5000}}, report);
    EXPECT_EQ(f.condition, u8("Service Recommended"));
    EXPECT_EQ(f.spMaxPct, 78);
    EXPECT_EQ(f.cycles, 300); // the first item that has them
    // The scanner's condition comes from the same item.
    EXPECT_EQ(BatteryTruth::profilerCondition(report), f.condition);

    // A registry CycleCount takes priority over the report's count.
    f = parseRegistry({{"CycleCount", 12}}, report);
    EXPECT_EQ(f.cycles, 12); // the registry wins

    // A later item without a condition text keeps the earlier one.
    const PlistValue partial =
        powerReport({healthItem({{"sppower_battery_health", "Normal"}}),
                     healthItem({{"sppower_battery_health_maximum_capacity", "n/a"}})});
    // "n/a" is no percentage, so spMaxPct stays empty while the first item's condition stands.
    f = parseRegistry({}, partial);
    EXPECT_EQ(f.condition, u8("Normal"));
    EXPECT_EQ(f.spMaxPct, std::nullopt);

    // A report whose list holds something other than dictionaries is not read.
    const PlistValue odd = powerReport({healthItem({{"sppower_battery_health", "Normal"}}), PlistValue("x")});
    EXPECT_EQ(parseRegistry({}, odd).condition, std::nullopt);
    EXPECT_EQ(BatteryTruth::profilerCondition(odd), std::nullopt);
    // A SPPowerDataType that is not a list also gives no condition.
    EXPECT_EQ(BatteryTruth::profilerCondition(PlistValue(Dict{{"SPPowerDataType", "x"}})), std::nullopt);
}

TEST(BatteryFacts, RecordedAppleSiliconBattery)
{
    // Recorded registry and report fixtures; each expected value below is what parse read from
    // them.
    const PlistValue registry =
        PlistReader::parseValue(readAll(fixturePath("battery/apple_silicon_registry.plist")));
    const PlistValue report = PlistValue::parseJson(readAll(fixturePath("battery/power_report.json")));
    ASSERT_TRUE(registry.dict());
    ASSERT_TRUE(report.dict());
    const BatteryFacts f = BatteryTruth::parse(registry, report);
    EXPECT_TRUE(f.present);
    EXPECT_TRUE(f.appleSilicon);
    EXPECT_EQ(f.designIO, 6075);
    EXPECT_EQ(f.designBD, 6075);
    EXPECT_EQ(f.rawMax, 5410);
    EXPECT_EQ(f.nominal, 5382);
    EXPECT_EQ(f.maxCapField, 100);
    // On this recording realMAh gives the nominal capacity, not rawMax.
    EXPECT_EQ(f.realMAh(), 5382);
    EXPECT_EQ(f.rawCurrent, 3120);
    EXPECT_EQ(f.qmax, (QList<std::int64_t>{5530, 5528}));
    EXPECT_EQ(f.cycles, 241);
    EXPECT_EQ(f.designCycles, 1000);
    EXPECT_EQ(f.tempC, 30.6);
    EXPECT_EQ(f.voltageMV, 11736);
    EXPECT_EQ(f.amperageMA, -1500);
    EXPECT_EQ(f.cellMV, (QList<std::int64_t>{3912, 3915, 3909}));
    EXPECT_EQ(f.permanentFailure, 0);
    EXPECT_EQ(f.serial, u8("F8Y1234ABCD"));
    EXPECT_EQ(f.manufacturer, u8("SMP"));
    EXPECT_EQ(f.deviceName, u8("battery-1"));
    ASSERT_TRUE(f.mfg);
    EXPECT_EQ(std::tuple(f.mfg->year, f.mfg->month, f.mfg->day), std::tuple(2021, 2, 3));
    EXPECT_EQ(f.spMaxPct, 89);
    EXPECT_EQ(f.condition, u8("Good"));
    EXPECT_FALSE(f.isCharging);
    EXPECT_FALSE(f.external);
    EXPECT_EQ(f.adapterWatts, 67);
}

TEST(BatteryFacts, RecordedIntelBattery)
{
    const PlistValue registry = PlistReader::parseValue(readAll(fixturePath("battery/intel_registry.plist")));
    ASSERT_TRUE(registry.dict());
    const BatteryFacts f = BatteryTruth::parse(registry, std::nullopt);
    EXPECT_FALSE(f.appleSilicon);
    EXPECT_EQ(f.realMAh(), 4310);
    EXPECT_EQ(f.serial, u8("D869123XYZ"));
    // 3021 tenths of a kelvin are 302.1 − 273.15 = 28.95, rounded to 29.0.
    EXPECT_EQ(f.tempC, 29.0); // 3021 tenths of a kelvin
    EXPECT_EQ(f.cellMV, (QList<std::int64_t>{4101, 4098, 4102}));
    EXPECT_EQ(f.spMaxPct, std::nullopt);
    EXPECT_TRUE(f.isCharging);
    EXPECT_TRUE(f.external);
    EXPECT_EQ(f.adapterWatts, std::nullopt);
}

// Traces realMAh's order of choice. With appleSilicon, nominal is taken first and maxCapField is
// the fallback. Otherwise rawMax comes first, then maxCapField, then nominal. maxCapField is used
// only when it looks like a capacity: 87 is ignored, 4500 is used.
TEST(BatteryFacts, RealCapacity)
{
    BatteryFacts f;
    f.nominal = 4382;
    f.rawMax = 4410;
    f.maxCapField = 92;
    f.appleSilicon = true;
    EXPECT_EQ(f.realMAh(), 4382);
    f.appleSilicon = false;
    EXPECT_EQ(f.realMAh(), 4410);
    f.rawMax.reset();
    f.maxCapField = 87; // a percentage, never a capacity
    EXPECT_EQ(f.realMAh(), 4382);
    f.maxCapField = 4500;
    EXPECT_EQ(f.realMAh(), 4500);
    f.appleSilicon = true;
    EXPECT_EQ(f.realMAh(), 4382);
    f.nominal.reset();
    EXPECT_EQ(f.realMAh(), 4500);
}
