/*
 * Checks the texts a BatteryAnalysis produces for the user (headline, level, short and alert
 * lines, age and charge texts, fact rows, technical rows and the full report) in Vietnamese and in
 * English. Each LangScope sets the language while it lives: false gives Vietnamese and true gives
 * English. Inner blocks close one scope before the next opens. Most cases fill an analysis by hand
 * through the helpers below, while the row and report tests run BatteryTruth::analyze against the
 * fixed clock kNow, so ages come out the same on every run.
 */
#include "health/battery_truth.h"
#include "health_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixed scan time: a battery made in February 2021 is 4 years 4 months old on this date.
const QDateTime kNow = localTime(2025, 6, 15);

// Sets only the present flag and the verdict and leaves the rest at its defaults, so each test
// adds just what it checks.
BatteryAnalysis analysis(BatteryVerdict verdict, bool present = true)
{
    BatteryAnalysis a;
    a.facts.present = present;
    a.verdict = verdict;
    return a;
}

// A battery judged ok from its health figures: the reported one, and the one measured against the
// model's factory battery when the model has a row.
BatteryAnalysis healthy(std::optional<std::int64_t> reported, std::optional<std::int64_t> measured)
{
    BatteryAnalysis a = analysis(BatteryVerdict::ok);
    a.reportedPct = reported;
    a.truePct = measured;
    return a;
}

// Builds a signal that carries only an id and a level; the alert remark is chosen by id, so
// nothing else needs filling.
BatterySignal signal(const char* id, BatteryLevel level)
{
    return BatterySignal{u8(id), level, false, u8(id), QString()};
}

} // namespace

TEST(BatteryTexts, HeadlineAndLevel)
{
    LangScope vi(false);
    // Once truePct is known, the headline says the figures match whatever reportedPct holds.
    // Without it, the headline quotes reportedPct and says it was not checked against the model.
    struct {
        const char* name;
        BatteryAnalysis a;
        const char* headline;
        BatteryLevel level;
    } cases[] = {
        {"ok against the factory battery", healthy(90, 88), "Pin chuẩn — số liệu khớp", BatteryLevel::info},
        {"ok, measured only against the factory battery", healthy(std::nullopt, 88),
         "Pin chuẩn — số liệu khớp", BatteryLevel::info},
        // No row for the model (another maker's machine, a Mac missing from the table): nothing matched.
        {"ok without a reference", healthy(87, std::nullopt),
         "Sức khoẻ pin 87% — chưa đối chiếu với pin chuẩn của đời máy", BatteryLevel::info},
        {"replaced", analysis(BatteryVerdict::replaced), "Pin có thể đã được thay", BatteryLevel::warn},
        {"tampered", analysis(BatteryVerdict::tampered), "⚠ Số liệu pin bất thường — có thể đã bị chỉnh",
         BatteryLevel::bad},
        {"worn", analysis(BatteryVerdict::worn), "Pin chai — nên thay", BatteryLevel::bad},
        {"no data", analysis(BatteryVerdict::noData), "Chưa đọc đủ số liệu pin", BatteryLevel::info},
        {"no battery", analysis(BatteryVerdict::noData, false), "Máy không có pin", BatteryLevel::info},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.headline(), u8(c.headline)) << c.name;
        EXPECT_EQ(c.a.level(), c.level) << c.name;
    }

    BatteryAnalysis a = analysis(BatteryVerdict::replaced);
    // A known manufacture date is appended to the replaced headline as month/year.
    a.mfgDate = QDate(2024, 4, 10);
    EXPECT_EQ(a.headline(), u8("Pin có thể đã được thay (pin mới, sản xuất 04/2024)"));
    a = analysis(BatteryVerdict::tampered);
    // A known truePct is appended to the tampered headline as an approximate real figure.
    a.truePct = 71;
    EXPECT_EQ(a.headline(), u8("⚠ Số liệu pin bất thường — có thể đã bị chỉnh, thực tế ~71%"));

    // ok and noData rise to warn only for findings above info.
    a = analysis(BatteryVerdict::ok);
    a.signals = {signal("maker", BatteryLevel::info)};
    EXPECT_EQ(a.level(), BatteryLevel::info);
    a.signals.append(signal("cells", BatteryLevel::warn));
    EXPECT_EQ(a.level(), BatteryLevel::warn);
    a.verdict = BatteryVerdict::noData;
    EXPECT_EQ(a.level(), BatteryLevel::warn);

    // Raw level 2 maps to bad, while 3 and -1 give no level at all.
    EXPECT_EQ(batteryLevelFromRaw(2), BatteryLevel::bad);
    EXPECT_EQ(batteryLevelFromRaw(3), std::nullopt);
    EXPECT_EQ(batteryLevelFromRaw(-1), std::nullopt);

    LangScope en(true);
    EXPECT_EQ(a.headline(), u8("Not enough battery data read yet"));
    EXPECT_EQ(healthy(90, 88).headline(), u8("Battery is standard — figures match"));
    EXPECT_EQ(healthy(87, std::nullopt).headline(),
              u8("Battery health 87% — not checked against this model's factory battery"));
}

TEST(BatteryTexts, ShortAndAlertLines)
{
    LangScope vi(false);
    // With no battery the short line is a fixed text. With a battery but no figures, the reported
    // value shows as a dash, and the note that the model is missing from the table appears because
    // truePct is empty.
    EXPECT_EQ(analysis(BatteryVerdict::noData, false).shortLine(), u8("Không có pin"));
    EXPECT_EQ(analysis(BatteryVerdict::noData).shortLine(),
              u8("máy báo — (đời máy chưa có trong bảng chuẩn)"));
    BatteryAnalysis a = analysis(BatteryVerdict::worn);
    a.reportedPct = 80;
    a.truePct = 79;
    // With both figures, the measured one leads and the reported one follows in brackets.
    EXPECT_EQ(a.shortLine(), u8("thực tế 79% (máy báo 80%)"));
    a.truePct.reset();
    EXPECT_EQ(a.shortLine(), u8("máy báo 80% (đời máy chưa có trong bảng chuẩn)"));

    a = analysis(BatteryVerdict::tampered);
    a.reportedPct = 99;
    a.truePct = 85;
    a.signals = {signal("gap", BatteryLevel::bad)};
    // A gap signal has no remark of its own, so the sentence ends right after the tamper wording.
    EXPECT_EQ(a.alertLine(), u8("Pin: thực tế 85% (máy báo 99%) — số liệu bất thường, có thể đã bị chỉnh."));
    // The remark follows a fixed priority, not the order of the list.
    a.signals = {signal("cyclesHealth", BatteryLevel::bad), signal("cyclesReset", BatteryLevel::warn),
                 signal("designLow", BatteryLevel::bad)};
    EXPECT_EQ(a.alertLine(),
              u8("Pin: thực tế 85% (máy báo 99%) — số liệu bất thường, có thể đã bị chỉnh (dung "
                 "lượng thiết kế thấp hơn chuẩn của đời máy)."));
    // Without designLow, cyclesReset is picked over cyclesHealth, so the priority runs designLow,
    // then cyclesReset, then cyclesHealth.
    a.signals = {signal("cyclesHealth", BatteryLevel::bad), signal("cyclesReset", BatteryLevel::warn)};
    EXPECT_TRUE(a.alertLine().endsWith(u8(" (bộ đếm lần sạc có dấu hiệu bị đặt lại).")));

    LangScope en(true);
    a.signals = {signal("cyclesHealth", BatteryLevel::bad)};
    EXPECT_EQ(a.alertLine(),
              u8("Battery: actually 85% (reports 99%) — unusual figures, may have been altered "
                 "(many charges yet reports nearly 100%)."));
}

TEST(BatteryTexts, AgeAndCharge)
{
    // From 12 months the age splits into years and months, and the unit is singular only for a
    // count of exactly 1: 25 months reads 2 years 1 month and 12 reads 1 year 0 months.
    struct {
        std::int64_t months;
        const char* vi;
        const char* en;
    } ages[] = {
        {0, "0 tháng", "0 months"},
        {1, "1 tháng", "1 month"},
        {11, "11 tháng", "11 months"},
        {12, "1 năm 0 tháng", "1 year 0 months"},
        {30, "2 năm 6 tháng", "2 years 6 months"},
        {25, "2 năm 1 tháng", "2 years 1 month"},
    };
    for (const auto& c : ages) {
        BatteryAnalysis a = analysis(BatteryVerdict::ok);
        a.ageMonths = c.months;
        {
            LangScope vi(false);
            EXPECT_EQ(a.ageText(), u8(c.vi));
        }
        LangScope en(true);
        EXPECT_EQ(a.ageText(), u8(c.en));
    }
    // With ageMonths unset there is no age text at all.
    EXPECT_EQ(analysis(BatteryVerdict::ok).ageText(), std::nullopt);

    // A current of 50 mA either way shows as 0 mA; with external set it reads as plugged in and
    // not charging, without it as idle. Above that, power is mA times mV: 2500 × 12600 gives 31.5
    // W and 51 × 11000 gives 0.561, shown as 0.6 W. Vietnamese groups thousands with dots and uses
    // a decimal comma.
    struct {
        std::optional<std::int64_t> mA;
        std::optional<std::int64_t> mV;
        bool external;
        const char* vi;
        const char* en;
    } charges[] = {
        {std::nullopt, 12000, true, "—", "—"},
        {50, 12000, true, "Cắm sạc, không sạc thêm (0 mA)", "Plugged in, not charging (0 mA)"},
        {-50, 12000, false, "Đang nghỉ (0 mA)", "Idle (0 mA)"},
        {51, 12000, true, "Đang sạc 0,6 W (51 mA)", "Charging 0.6 W (51 mA)"},
        {2500, 12600, true, "Đang sạc 31,5 W (2.500 mA)", "Charging 31.5 W (2,500 mA)"},
        {-1500, std::nullopt, false, "Đang xả — (1.500 mA)", "Discharging — (1,500 mA)"},
        {-51, 11000, false, "Đang xả 0,6 W (51 mA)", "Discharging 0.6 W (51 mA)"},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt, false,
         "Đang xả — (9.223.372.036.854.775.808 mA)", "Discharging — (9,223,372,036,854,775,808 mA)"},
    };
    // The int64 minimum has no positive counterpart in int64, yet its magnitude is printed in
    // full. With no voltage, the power shows as a dash.
    for (const auto& c : charges) {
        BatteryAnalysis a = analysis(BatteryVerdict::ok);
        a.facts.amperageMA = c.mA;
        a.facts.voltageMV = c.mV;
        a.facts.external = c.external;
        {
            LangScope vi(false);
            EXPECT_EQ(a.chargeText(), u8(c.vi));
        }
        LangScope en(true);
        EXPECT_EQ(a.chargeText(), u8(c.en));
    }
}

TEST(BatteryTexts, FactRowsOfAFullAnalysis)
{
    BatteryFacts f;
    f.present = true;
    f.designIO = 6075;
    f.nominal = 5382;
    f.appleSilicon = true;
    f.cycles = 1241;
    f.designCycles = 1000;
    f.mfg = DateParts{2021, 2, 3};
    f.tempC = 30.6;
    f.cellMV = {3912, 3915};
    f.manufacturer = u8("smp");
    f.amperageMA = -1500;
    f.voltageMV = 11736;
    // The model's table row supplies the standard 6103 mAh for the first row. nominal fills the
    // actual full-charge row, designCycles adds the battery's own rating beside the count, and the
    // maker code smp is expanded to a full name.
    const BatteryAnalysis a = BatteryTruth::analyze(f, u8("MacBookPro18,3"), kNow);
    LangScope vi(false);
    const QList<TextRow> rows = a.factRows();
    const QStringList expected[] = {
        {u8("Dung lượng thiết kế chuẩn của đời máy"), u8("6.103 mAh (70,0 Wh)")},
        {u8("Dung lượng thiết kế pin tự khai báo"), u8("6.075 mAh")},
        {u8("Dung lượng sạc đầy thực tế"), u8("5.382 mAh")},
        {u8("Số lần sạc"), u8("1.241 / pin tự khai 1.000 lần")},
        {u8("Ngày sản xuất pin"), u8("02/2021 · tuổi 4 năm 4 tháng")},
        {u8("Nhiệt độ pin"), u8("30,6°C")},
        {u8("Điện áp cell"), u8("3.912 · 3.915 mV")},
        {u8("Nhà sản xuất pin"), u8("Simplo (SMP)")},
        {u8("Sạc hiện tại"), u8("Đang xả 17,6 W (1.500 mA)")},
    };
    ASSERT_EQ(rows.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rows[i].label, expected[i][0]);
        EXPECT_EQ(rows[i].value, expected[i][1]) << i;
    }

    LangScope en(true);
    const QList<TextRow> english = a.factRows();
    // English keeps the row order but uses comma thousands, a decimal point and a month name in
    // the date.
    EXPECT_EQ(english[0].value, u8("6,103 mAh (70.0 Wh)"));
    EXPECT_EQ(english[3].value, u8("1,241 / battery's own rating 1,000 cycles"));
    EXPECT_EQ(english[4].value, u8("Feb 2021 · age 4 years 4 months"));
    EXPECT_EQ(english[6].value, u8("3,912 · 3,915 mV"));
}

TEST(BatteryTexts, FactRowsWithLittleKnown)
{
    BatteryFacts f;
    f.present = true;
    f.cycles = 12;
    f.designCycles = 0;
    // With no table row, no date and designCycles 0, the rows fall back: the standard row says the
    // model is missing, the date row says it could not be read, and the cycle row shows the bare
    // count because a rating of 0 is left out.
    const BatteryAnalysis a = BatteryTruth::analyze(f, u8("Macmini9,1"), kNow);
    LangScope vi(false);
    const QList<TextRow> rows = a.factRows();
    const char* values[] = {"Chưa có trong bảng", "—", "—", "12", "Không đọc được", "—", "—", "—", "—"};
    ASSERT_EQ(rows.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[i].value, u8(values[i])) << i;
}

TEST(BatteryTexts, TechRows)
{
    BatteryFacts f;
    f.present = true;
    f.designIO = 5103;
    f.qmax = {5530, 5528};
    f.cellMV = {3912, 3915, 3909};
    f.amperageMA = -1500;
    f.mfg = DateParts{2021, 2, 3};
    f.spMaxPct = 89;
    f.condition = u8("Normal");
    f.serial = u8("F8Y1234ABCD");
    // The analysis is filled directly, without analyze, so these rows come from the facts and
    // model exactly as set here.
    BatteryAnalysis a;
    a.facts = f;
    a.model = u8("MacBookPro16,1");
    const QList<TextRow> rows = a.techRows();
    ASSERT_EQ(rows.size(), 20);
    // Raw values print unformatted and lists are joined with commas. The date prints as
    // year-month-day, spMaxPct and condition share the System Information row, and CPU reads Intel
    // while appleSilicon is unset.
    const char* expected[20][2] = {
        {"Model", "MacBookPro16,1"},
        {"DesignCapacity", "5103"},
        {"BatteryData.DesignCapacity", "—"},
        {"AppleRawMaxCapacity", "—"},
        {"NominalChargeCapacity", "—"},
        {"MaxCapacity", "—"},
        {"AppleRawCurrentCapacity", "—"},
        {"Qmax", "5530, 5528"},
        {"CycleCount", "—"},
        {"DesignCycleCount9C", "—"},
        {"Voltage (mV)", "—"},
        {"Amperage (mA)", "-1500"},
        {"CellVoltage (mV)", "3912, 3915, 3909"},
        {"PermanentFailureStatus", "—"},
        {"Serial", "F8Y1234ABCD"},
        {"Manufacturer", "—"},
        {"DeviceName", "—"},
        {"ManufactureDate", "2021-02-03"},
        {"System Information", "89% · Normal"},
        {"CPU", "Intel"},
    };
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rows[i].label, u8(expected[i][0]));
        EXPECT_EQ(rows[i].value, u8(expected[i][1])) << expected[i][0];
    }
    // The technical rows never follow the interface language.
    LangScope en(true);
    EXPECT_EQ(a.techRows()[0].label, u8("Model"));

    BatteryAnalysis empty;
    empty.facts.appleSilicon = true;
    const QList<TextRow> none = empty.techRows();
    ASSERT_EQ(none.size(), 20);
    EXPECT_EQ(none[0].value, u8("—"));
    EXPECT_EQ(none[7].value, u8("—"));
    // A missing manufacture date prints as zeros rather than a dash, unlike the other empty rows.
    EXPECT_EQ(none[17].value, u8("0000-00-00"));
    EXPECT_EQ(none[18].value, u8("—"));
    EXPECT_EQ(none[19].value, u8("Apple silicon"));
}

TEST(BatteryTexts, ReportText)
{
    BatteryFacts f;
    f.present = true;
    f.spMaxPct = 91;
    // Macmini9,1 has no table row, so only the reported 91% is known and no signal fires.
    const BatteryAnalysis quiet = BatteryTruth::analyze(f, u8("Macmini9,1"), kNow);
    LangScope vi(false);
    QStringList lines = quiet.reportText().split(u'\n');
    // The report is three header lines, the nine fact rows, a signal block only when there are
    // signals, then a heading and the twenty technical rows: 3 + 9 + 1 + 20 = 33 here.
    ASSERT_EQ(lines.size(), 3 + 9 + 1 + 20);
    EXPECT_EQ(lines[0], u8("BÁO CÁO PIN"));
    EXPECT_EQ(lines[1], u8("Sức khoẻ pin 91% — chưa đối chiếu với pin chuẩn của đời máy")); // no row
    EXPECT_EQ(lines[2], u8("Sức khoẻ: thực tế — · máy báo 91%"));
    EXPECT_EQ(lines[3], u8("Dung lượng thiết kế chuẩn của đời máy: Chưa có trong bảng"));
    EXPECT_FALSE(lines.contains(u8("Dấu hiệu:")));
    EXPECT_EQ(lines[12], u8("Chi tiết kỹ thuật:"));
    EXPECT_EQ(lines[13], u8("  Model = Macmini9,1"));
    EXPECT_EQ(lines.last(), u8("  CPU = Intel"));

    f.manufacturer = u8("Acme");
    f.cellMV = {3800, 3950};
    const BatteryAnalysis noisy = BatteryTruth::analyze(f, u8("Macmini9,1"), kNow);
    lines = noisy.reportText().split(u'\n');
    // The two signals add a heading plus one bullet each: an unknown maker, and cells of 3800 and
    // 3950 mV that differ by 150.
    ASSERT_EQ(lines.size(), 3 + 9 + 3 + 1 + 20);
    EXPECT_EQ(lines[12], u8("Dấu hiệu:"));
    EXPECT_EQ(lines[13], u8("• Điện áp các cell pin lệch nhau 150 mV"));
    EXPECT_EQ(lines[14], u8("• Nhà sản xuất pin lạ: Acme"));
    EXPECT_EQ(lines[15], u8("Chi tiết kỹ thuật:"));
}
