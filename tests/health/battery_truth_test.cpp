/*
 * Exercises BatteryTruth::analyze, which turns BatteryFacts, a model identifier and a scan time
 * into a reported and a true health percentage, a list of signals and a single verdict. The model
 * selects a factory row that gives a standard capacity and a model year; Mac identifiers without a
 * row skip the checks that need it. Signals come out in the order the checks run. The verdict
 * ranks tampered over worn and worn over replaced, with noData when nothing is known.
 */
#include "health/battery_truth.h"
#include "health_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixed scan time, so ages and the years since a model's release stay the same on every run.
const QDateTime kTruthNow = localTime(2025, 6, 15);

// A present Intel battery with nothing else known.
BatteryFacts battery()
{
    BatteryFacts f;
    f.present = true;
    return f;
}

// Keeps the signal ids in order, so a comparison checks both which signals fired and their
// sequence.
QStringList ids(const BatteryAnalysis& a)
{
    QStringList out;
    for (const BatterySignal& s : a.signals)
        out.append(s.id);
    return out;
}

// Returns a pointer into the analysis's signal list. It is valid only while that analysis lives
// unchanged, which is why the tests look it up again after reassigning a.
const BatterySignal* find(const BatteryAnalysis& a, const char* id)
{
    for (const BatterySignal& s : a.signals) {
        if (s.id == QLatin1String(id))
            return &s;
    }
    return nullptr;
}

} // namespace

// With present false, the verdict is noData and no percentage or signal comes out, despite
// spMaxPct and a Service Recommended condition. The spec and model are still filled in.
TEST(BatteryTruth, AbsentBattery)
{
    BatteryFacts f;
    f.spMaxPct = 90;
    f.condition = u8("Service Recommended");
    const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookPro16,1"), kTruthNow);
    EXPECT_EQ(a.verdict, BatteryVerdict::noData);
    EXPECT_TRUE(a.spec);
    EXPECT_EQ(a.model, u8("MacBookPro16,1"));
    EXPECT_FALSE(a.reportedPct);
    EXPECT_FALSE(a.truePct);
    EXPECT_TRUE(a.signals.isEmpty());
}

TEST(BatteryTruth, Percentages)
{
    struct {
        const char* name;
        const char* model;
        // A plain function pointer works because each case's lambda captures nothing.
        void (*setup)(BatteryFacts&);
        std::optional<std::int64_t> reported;
        std::optional<std::int64_t> truePct;
        BatteryVerdict verdict;
    } cases[] = {
        {"model not in table", "Macmini9,1", [](BatteryFacts& f) { f.spMaxPct = 87; }, 87, std::nullopt,
         BatteryVerdict::ok},
        {"model not in table, worn", "Macmini9,1", [](BatteryFacts& f) { f.spMaxPct = 75; }, 75, std::nullopt,
         BatteryVerdict::worn},
        {"profiler 0 is ignored", "Macmini9,1",
         [](BatteryFacts& f) {
             // A profiler value of 0 is skipped, and the percentage falls back to rawMax over
             // designIO: 4500 / 5000 = 90.
             f.spMaxPct = 0;
             f.designIO = 5000;
             f.rawMax = 4500;
         },
         90, std::nullopt, BatteryVerdict::ok},
        {"Apple silicon percentage field", "Macmini9,1",
         [](BatteryFacts& f) {
             // On appleSilicon, a maxCapField of 88 is used as a percentage as it stands.
             f.appleSilicon = true;
             f.maxCapField = 88;
         },
         88, std::nullopt, BatteryVerdict::ok},
        {"Apple silicon capacity field", "Macmini9,1",
         [](BatteryFacts& f) {
             f.appleSilicon = true;
             // A maxCapField of 4500 is taken as a capacity instead and divided by designIO: 4500
             // / 5000 = 90.
             f.maxCapField = 4500;
             f.designIO = 5000;
         },
         90, std::nullopt, BatteryVerdict::ok},
        {"Intel against the table", "MacBookPro15,2",
         [](BatteryFacts& f) {
             // Reported is 4000 / 5000 = 80. The true figure divides by the table's 5088 mAh
             // instead: 4000 / 5088 ≈ 78.6, which rounds to 79.
             f.rawMax = 4000;
             f.designIO = 5000;
         },
         80, 79, BatteryVerdict::worn},
        {"capped at 100", "MacBookAir7,1",
         [](BatteryFacts& f) {
             // 5200 / 5100 and 5200 / 5000 both exceed 100, and both are cut to 100.
             f.rawMax = 5200;
             f.designIO = 5100;
         },
         100, 100, BatteryVerdict::ok},
        {"model in table without a capacity", "MacBookAir7,1", [](BatteryFacts& f) { f.spMaxPct = 92; }, 92,
         std::nullopt, BatteryVerdict::ok},
        {"nothing known", "MacBookAir7,1", [](BatteryFacts&) {}, std::nullopt, std::nullopt,
         BatteryVerdict::noData},
    };
    for (const auto& c : cases) {
        BatteryFacts f = battery();
        c.setup(f);
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8(c.model), kTruthNow);
        EXPECT_EQ(a.reportedPct, c.reported) << c.name;
        EXPECT_EQ(a.truePct, c.truePct) << c.name;
        EXPECT_EQ(a.verdict, c.verdict) << c.name;
    }
    // standardMAh comes from the table row alone, so a model without a row has none.
    EXPECT_EQ(BatteryTruth::analyze(battery(), u8("MacBookPro15,2"), kTruthNow).standardMAh(), 5088);
    EXPECT_EQ(BatteryTruth::analyze(battery(), u8("Macmini9,1"), kTruthNow).standardMAh(), std::nullopt);
}

TEST(BatteryTruth, DesignCapacityAgainstFactory)
{
    // MacBookAir7,1: exactly 5000 mAh from the factory.
    struct {
        // Design is judged as a share of 5000. 4700 (0.94) to 5400 (1.08) passes, 5401 gives
        // designHigh without tamper, and 4600 gives designLow. designLow tampers when the reported
        // figure outruns the true one: 95 against 4400 / 5000 = 88 is a gap of 7 and tampers,
        // while 95 against 4550 / 5000 = 91 is a gap of 4 and does not. Without a reported figure,
        // designLow tampers on its own.
        const char* name;
        std::int64_t design;
        std::optional<std::int64_t> spMax;
        std::optional<std::int64_t> real;
        QStringList signals;
        bool tamper;
        BatteryVerdict verdict;
    } cases[] = {
        {"ratio exactly 0.94", 4700, 95, 4700, {}, false, BatteryVerdict::ok},
        {"ratio exactly 1.08", 5400, 95, 4700, {}, false, BatteryVerdict::ok},
        {"just high", 5401, 95, 4700, {u8("designHigh")}, false, BatteryVerdict::ok},
        {"low with a gap of 7", 4600, 95, 4400, {u8("designLow")}, true, BatteryVerdict::tampered},
        {"low with a gap of 4", 4600, 95, 4550, {u8("designLow")}, false, BatteryVerdict::ok},
        {"low without a reported figure",
         4699,
         std::nullopt,
         std::nullopt,
         {u8("designLow")},
         true,
         BatteryVerdict::tampered},
        {"normal design, gap of 6", 5000, 95, 4450, {u8("gap")}, true, BatteryVerdict::tampered},
        {"normal design, gap of 5", 5000, 95, 4500, {}, false, BatteryVerdict::ok},
    };
    for (const auto& c : cases) {
        BatteryFacts f = battery();
        f.designIO = c.design;
        // With a normal design only the gap is judged: 95 against 4450 / 5000 = 89 is 6 points and
        // gives a tampering gap signal, while 90 is 5 points and passes.
        f.spMaxPct = c.spMax;
        f.rawMax = c.real;
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookAir7,1"), kTruthNow);
        EXPECT_EQ(ids(a), c.signals) << c.name;
        // tamper is checked on the first signal only, since each case here yields at most one.
        if (!a.signals.isEmpty()) {
            EXPECT_EQ(a.signals[0].tamper, c.tamper) << c.name;
        }
        EXPECT_EQ(a.verdict, c.verdict) << c.name;
    }

    LangScope vi(false);
    BatteryFacts f = battery();
    f.designIO = 4600;
    f.spMaxPct = 95;
    f.rawMax = 4400;
    const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookAir7,1"), kTruthNow);
    EXPECT_EQ(a.signals[0].level, BatteryLevel::bad);
    // The title quotes the declared and factory capacities with dot thousands, and the detail
    // gives the shortfall: 4600 is 8% below 5000.
    EXPECT_EQ(a.signals[0].title,
              u8("Dung lượng thiết kế pin khai báo thấp hơn chuẩn của đời máy (4.600 so với 5.000 mAh)"));
    EXPECT_TRUE(a.signals[0].detail.contains(u8("khoảng 8%. Khi đó macOS tính % sức khoẻ")));
}

TEST(BatteryTruth, DesignMismatch)
{
    // designIO is compared with designBD, not with the table. A gap of 100 on 5000 passes while
    // 101 or 103 fails; near 900 a gap of 20 passes while 21 fails, so small batteries keep a 20
    // mAh floor. Each mismatch here makes the verdict tampered.
    struct {
        std::int64_t io, bd;
        bool mismatch;
    } cases[] = {
        {5000, 5100, false}, {5000, 5103, true}, {5100, 5000, false}, {5101, 5000, true},
        {900, 920, false},   {900, 921, true},   {999, 1019, false},  {1000, 999, false},
    };
    for (const auto& c : cases) {
        BatteryFacts f = battery();
        f.designIO = c.io;
        f.designBD = c.bd;
        f.spMaxPct = 90;
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
        EXPECT_EQ(a.hasSignal(u8("designMismatch")), c.mismatch) << c.io << " " << c.bd;
        EXPECT_EQ(a.verdict, c.mismatch ? BatteryVerdict::tampered : BatteryVerdict::ok)
            << c.io << " " << c.bd;
    }
}

TEST(BatteryTruth, CyclesAgainstHealth)
{
    BatteryFacts f = battery();
    f.cycles = 501;
    f.spMaxPct = 98;
    // 501 cycles while reporting 98% is too many charges for so high a figure, and 500 is still
    // accepted. With no true percentage the finding is only warn, yet it still makes the verdict
    // tampered.
    BatteryAnalysis a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
    ASSERT_TRUE(find(a, "cyclesHealth"));
    EXPECT_EQ(find(a, "cyclesHealth")->level, BatteryLevel::warn);
    EXPECT_EQ(a.verdict, BatteryVerdict::tampered);

    f.cycles = 500;
    EXPECT_TRUE(BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow).signals.isEmpty());

    // With a true percentage below 92 the same finding is bad.
    f.cycles = 800;
    f.designIO = 5000;
    f.rawMax = 4550; // 91 % of the factory 5000 mAh
    a = BatteryTruth::analyze(f, u8("MacBookAir7,1"), kTruthNow);
    ASSERT_TRUE(find(a, "cyclesHealth"));
    EXPECT_EQ(find(a, "cyclesHealth")->level, BatteryLevel::bad);
}

TEST(BatteryTruth, TimeRules)
{
    // A 2019 model scanned in 2025 with 10 cycles.
    struct {
        // MacBookPro16,1 is a 2019 model, so ten cycles in 2025 raise cyclesReset, which tampers
        // only when the battery's own date shows it is old. A battery made in April 2024 is 14
        // months old and counts as a young replacement. One made in May 2023 is 25 months old, too
        // old for 10 cycles, so both signals fire. A 2017 date gives dateBefore, while 2018
        // passes.
        const char* name;
        std::optional<DateParts> made;
        std::int64_t cycles;
        QStringList signals;
        bool tamper;
        BatteryVerdict verdict;
    } cases[] = {
        {"no date", std::nullopt, 10, {u8("cyclesReset")}, false, BatteryVerdict::ok},
        {"young replacement", DateParts{2024, 4, 10}, 10, {u8("replaced")}, false, BatteryVerdict::replaced},
        {"original battery, counter reset",
         DateParts{2019, 5, 1},
         10,
         {u8("cyclesReset")},
         true,
         BatteryVerdict::tampered},
        {"replaced 25 months ago",
         DateParts{2023, 5, 14},
         10,
         {u8("cyclesReset"), u8("replaced")},
         true,
         BatteryVerdict::tampered},
        {"made 2017", DateParts{2017, 8, 1}, 16, {u8("dateBefore")}, false, BatteryVerdict::ok},
        {"made 2018", DateParts{2018, 8, 1}, 16, {}, false, BatteryVerdict::ok},
        {"made 2020", DateParts{2020, 8, 1}, 16, {}, false, BatteryVerdict::ok},
        {"made 2021", DateParts{2021, 8, 1}, 400, {u8("replaced")}, false, BatteryVerdict::replaced},
    };
    for (const auto& c : cases) {
        BatteryFacts f = battery();
        f.cycles = c.cycles;
        f.spMaxPct = 90;
        f.mfg = c.made;
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookPro16,1"), kTruthNow);
        EXPECT_EQ(ids(a), c.signals) << c.name;
        if (!a.signals.isEmpty()) {
            EXPECT_EQ(a.signals[0].tamper, c.tamper) << c.name;
        }
        EXPECT_EQ(a.verdict, c.verdict) << c.name;
    }

    // Three years after the model year the rule starts; before it nothing is said.
    BatteryFacts f = battery();
    f.cycles = 3;
    f.spMaxPct = 100;
    EXPECT_FALSE(BatteryTruth::analyze(f, u8("Mac15,3"), kTruthNow).hasSignal(u8("cyclesReset"))); // 2023
    EXPECT_TRUE(BatteryTruth::analyze(f, u8("Mac14,2"), kTruthNow).hasSignal(u8("cyclesReset")));  // 2022
    // Without a table row there is no time rule at all.
    EXPECT_TRUE(BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow).signals.isEmpty());
}

TEST(BatteryTruth, AgeAndDates)
{
    BatteryFacts f = battery();
    f.mfg = DateParts{2024, 4, 10};
    BatteryAnalysis a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
    EXPECT_EQ(a.mfgDate, QDate(2024, 4, 10));
    // Age counts whole months from the manufacture date to the scan: 2024-04-10 to 2025-06-15 is
    // 14 months.
    EXPECT_EQ(a.ageMonths, 14);
    // The day of the month decides whether the last month is whole.
    EXPECT_EQ(BatteryTruth::analyze(f, u8("Macmini9,1"), localTime(2025, 6, 9)).ageMonths, 13);
    EXPECT_EQ(BatteryTruth::analyze(f, u8("Macmini9,1"), localTime(2025, 6, 10)).ageMonths, 14);
    // A date in the future is 0 months old.
    EXPECT_EQ(BatteryTruth::analyze(f, u8("Macmini9,1"), localTime(2023, 1, 1)).ageMonths, 0);
    // A day that does not exist in its month rolls over rather than being lost.
    f.mfg = DateParts{2023, 2, 31};
    a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
    // 2023 is not a leap year, so February 31 is three days past February 28, which gives March 3.
    EXPECT_EQ(a.mfgDate, QDate(2023, 3, 3));
}

TEST(BatteryTruth, CellVoltages)
{
    // The spread between the highest and lowest cell decides: up to 50 mV gives nothing, 51 to 100
    // gives warn, and 3901 - 3800 = 101 gives bad. A discharge of 499 mA still allows the check,
    // but a 600 mA charge, a 500 mA discharge and the int64 minimum all suppress it. A single cell
    // has no spread, the finding is never tamper, and the verdict stays ok.
    struct {
        QList<std::int64_t> cells;
        std::optional<std::int64_t> amperage;
        std::optional<BatteryLevel> level;
    } cases[] = {
        {{3800, 3850}, std::nullopt, std::nullopt},
        {{3800, 3851}, std::nullopt, BatteryLevel::warn},
        {{3800, 3900}, std::nullopt, BatteryLevel::warn},
        {{3800, 3901}, std::nullopt, BatteryLevel::bad},
        {{3901, 3850, 3800}, -499, BatteryLevel::bad},
        {{3800, 3901}, 600, std::nullopt},
        {{3800, 3901}, -500, std::nullopt},
        {{3800, 3901}, std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {{3800}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        BatteryFacts f = battery();
        f.cellMV = c.cells;
        f.amperageMA = c.amperage;
        f.spMaxPct = 95;
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
        const BatterySignal* s = find(a, "cells");
        ASSERT_EQ(s != nullptr, c.level.has_value()) << c.cells.size() << " " << c.cells.last();
        if (s) {
            EXPECT_EQ(s->level, *c.level);
            EXPECT_FALSE(s->tamper);
        }
        EXPECT_EQ(a.verdict, BatteryVerdict::ok);
    }
}

TEST(BatteryTruth, FailureServiceAndMaker)
{
    BatteryFacts f = battery();
    f.spMaxPct = 95;
    // The title shows 0x200 in decimal as 512, and this status alone makes the verdict worn.
    f.permanentFailure = 0x200;
    BatteryAnalysis a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
    EXPECT_EQ(ids(a), QStringList{u8("pf")});
    EXPECT_EQ(a.verdict, BatteryVerdict::worn);
    {
        LangScope vi(false);
        EXPECT_EQ(a.signals[0].title, u8("Mạch pin báo lỗi vĩnh viễn (PermanentFailureStatus = 512)"));
    }

    f.permanentFailure = 0;
    // Service Recommended and Replace Soon each make the verdict worn.
    f.condition = u8("Service Recommended");
    a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
    EXPECT_EQ(ids(a), QStringList{u8("service")});
    EXPECT_EQ(a.verdict, BatteryVerdict::worn);
    f.condition = u8("Replace Soon");
    EXPECT_EQ(BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow).verdict, BatteryVerdict::worn);

    f.condition = u8("Normal");
    // Short codes and full names, in lower or mixed case, are all accepted as known makers.
    for (const char* known : {"smp", "Simplo", "ATL NVT", "sunwoda", "Panasonic"}) {
        f.manufacturer = u8(known);
        EXPECT_TRUE(BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow).signals.isEmpty()) << known;
    }
    f.manufacturer = u8("Acme Power");
    a = BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow);
    ASSERT_EQ(ids(a), QStringList{u8("maker")});
    // An unknown maker is only info, so the verdict stays ok.
    EXPECT_EQ(a.signals[0].level, BatteryLevel::info);
    EXPECT_EQ(a.verdict, BatteryVerdict::ok);
    LangScope vi(false);
    EXPECT_EQ(a.signals[0].title, u8("Nhà sản xuất pin lạ: Acme Power"));
}

TEST(BatteryTruth, TheMakerListJudgesOnlyAMacsBattery)
{
    // The makers of this maker's batteries say nothing of another machine's battery.
    const struct {
        const char* model;
        const char* maker;
        bool flagged;
    } cases[] = {
        {"MacBookPro14,1", "Celxpert", true}, // a Mac in the table
        {"Mac16,12", "Celxpert", true},
        {"Macmini9,1", "Celxpert", true}, // a Mac without a row
        {"MacBookPro14,1", "smp", false},
        {"HP ProBook 450 G8", "Celxpert", false}, // a PC, by its DMI product name
        {"20L5CTO1WW", "LGC", false},
        {"", "Celxpert", false}, // no model read
    };
    // Mac identifiers, with or without a table row, are checked against the maker list; a PC
    // product name or an empty model does not flag the same maker.
    for (const auto& c : cases) {
        BatteryFacts f = battery();
        f.spMaxPct = 90;
        f.manufacturer = u8(c.maker);
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8(c.model), kTruthNow);
        EXPECT_EQ(a.hasSignal(u8("maker")), c.flagged) << c.model << " " << c.maker;
        EXPECT_EQ(a.verdict, BatteryVerdict::ok) << c.model;
    }
}

TEST(BatteryTruth, VerdictOrder)
{
    // Tamper beats worn figures.
    BatteryFacts f = battery();
    f.spMaxPct = 70;
    // designIO 5000 against designBD 4000 is a mismatch, so tampered wins over the worn 70%.
    f.designIO = 5000;
    f.designBD = 4000;
    EXPECT_EQ(BatteryTruth::analyze(f, u8("Macmini9,1"), kTruthNow).verdict, BatteryVerdict::tampered);

    // Worn beats a replaced battery.
    f = battery();
    f.spMaxPct = 70;
    f.cycles = 100;
    // A 2023 battery in a 2019 model is a replacement, yet 70% makes the verdict worn.
    f.mfg = DateParts{2023, 1, 1};
    const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookPro16,1"), kTruthNow);
    EXPECT_TRUE(a.hasSignal(u8("replaced")));
    EXPECT_EQ(a.verdict, BatteryVerdict::worn);

    // The order of the signals follows the order of the tests.
    f = battery();
    // Every check fires at once, and ids() compares the exact sequence: design against the table,
    // design against itself, cycles against health, dates, cells, failure, service and maker.
    f.spMaxPct = 99;
    f.cycles = 900;
    f.designIO = 4000; // against 8785 mAh
    f.designBD = 4500;
    f.permanentFailure = 1;
    f.condition = u8("Service Recommended");
    f.manufacturer = u8("XYZ");
    f.cellMV = {3700, 3900};
    f.mfg = DateParts{2016, 1, 1};
    EXPECT_EQ(ids(BatteryTruth::analyze(f, u8("MacBookPro16,1"), kTruthNow)),
              (QStringList{u8("designLow"), u8("designMismatch"), u8("cyclesHealth"), u8("dateBefore"),
                           u8("cells"), u8("pf"), u8("service"), u8("maker")}));
}

TEST(BatteryTruth, SignalTextsInBothLanguages)
{
    BatteryFacts f = battery();
    f.cycles = 10;
    f.spMaxPct = 90;
    f.mfg = DateParts{2019, 3, 7};
    const QDateTime now = localTime(2025, 6, 15);
    {
        LangScope vi(false);
        const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookPro16,1"), now);
        // A 2019 battery in a 2019 model with 10 cycles gives exactly one cyclesReset signal, and
        // its detail cites the battery's date.
        ASSERT_EQ(a.signals.size(), 1);
        EXPECT_EQ(a.signals[0].title, u8("Máy đời 2019 mà pin chỉ có 10 lần sạc"));
        EXPECT_EQ(a.signals[0].detail,
                  u8("Ngày sản xuất pin cũ (03/2019) nên không phải pin mới — bộ đếm lần sạc "
                     "có dấu hiệu đã bị đặt lại."));
    }
    LangScope en(true);
    const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookPro16,1"), now);
    EXPECT_EQ(a.signals[0].title, u8("A 2019 model whose battery has only 10 cycles"));
    EXPECT_EQ(a.signals[0].detail,
              u8("The battery was made long ago (Mar 2019), so it is not new — the cycle "
                 "counter shows signs of having been reset."));
    // The plural follows the count, so 10 cycles but 1 cycle. The date is month/year in Vietnamese
    // and uses a month name in English.
    f.cycles = 1;
    EXPECT_EQ(BatteryTruth::analyze(f, u8("MacBookPro16,1"), now).signals[0].title,
              u8("A 2019 model whose battery has only 1 cycle"));
}
