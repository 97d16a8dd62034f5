/*
 * Checks the StepPanelRules functions that turn a HealthReport, a MachineInfo, a LockStatus or raw
 * thermal figures into the texts and Level colours of the step panels. It also checks the
 * diagnostics-step texts of UsedSteps and UsedMacStartRules. Reports come from the builders
 * macWith, plainBattery and analysedBattery, so each expectation follows from their figures. Lang
 * is global state that is read at call time, so every test picks the language before calling the
 * rules. Expected strings are in the non-English language unless setEn(true) comes first.
 */
#include "usedmac/step_panel_rules.h"
#include "usedmac/used_mac_start_rules.h"
#include "usedmac/used_step.h"

#include "inspection_reports.h"
#include "used_mac_fakes.h"

#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

using StepPanelRules::BatteryPanel;
using Kind = BatteryPanel::Kind;

// The table walks the health thresholds at their edges: 85 is the lowest good figure, 84 and 80
// are usable, and 79 needs a battery, so moving a boundary breaks one neighbouring pair.
// plainBattery(100, 85, 312) shows 85%, the second figure over the first.
TEST(StepPanelRules, BatteryPanelByHealthAndAnalysis)
{
    Lang::setEn(false);
    struct Case {
        const char* name;
        HealthReport report;
        QString pct;
        std::optional<Level> level;
        QString advice;
        // Set only for analysed batteries that carry a second, reported figure; its Level is empty
        // when that figure is shown muted.
        std::optional<StepPanelRules::LevelText> reported;
        QString capacity;
        Kind kind;
        // Passed as batteryPanel's second argument; false gives Kind::reading even when the report
        // holds a full battery, as the first case shows.
        bool scanned;
        // Only whether a headline exists is compared for each case; its level is checked once, for
        // the tampered battery, after the loop.
        bool headline;
    };
    // Advice texts shared by the cases, one for each Level, so the table shows which threshold
    // picks which advice.
    const QString good = QStringLiteral("Tốt, dùng thoải mái.");
    const QString usable = QStringLiteral("Dùng được — nên được bớt giá.");
    const QString replace = QStringLiteral("Dưới 80% — tính thêm chi phí thay pin vào giá mua.");
    const QString cycles312 = QStringLiteral("dung lượng tối đa · 312 lần sạc");
    // For a tampered battery the true 78 is judged as bad and the reported 92 is shown in warn.
    // For a replaced one the true 91 is judged and 95 is shown muted. With noData and no true
    // figure, the reported 88 is judged itself, yet a headline still appears. A missing cycle
    // count turns the capacity tail into a dash, and missing figures give a dash with no level,
    // never 0%.
    const Case cases[] = {
        {"before the first scan",
         macWith(plainBattery(100, 90, 312)),
         {},
         {},
         {},
         {},
         {},
         Kind::reading,
         false,
         false},
        {"desktop", macWith(BatteryInfo{}), {}, {}, {}, {}, {}, Kind::noBattery, true, false},
        {"85 is good",
         macWith(plainBattery(100, 85, 312)),
         QStringLiteral("85%"),
         Level::ok,
         good,
         {},
         cycles312,
         Kind::battery,
         true,
         false},
        {"84 is usable",
         macWith(plainBattery(100, 84, 312)),
         QStringLiteral("84%"),
         Level::warn,
         usable,
         {},
         cycles312,
         Kind::battery,
         true,
         false},
        {"80 is usable",
         macWith(plainBattery(100, 80, 312)),
         QStringLiteral("80%"),
         Level::warn,
         usable,
         {},
         cycles312,
         Kind::battery,
         true,
         false},
        {"79 needs a battery",
         macWith(plainBattery(100, 79, std::nullopt)),
         QStringLiteral("79%"),
         Level::bad,
         replace,
         {},
         QStringLiteral("dung lượng tối đa · —"),
         Kind::battery,
         true,
         false},
        {"no figure at all is unknown, not 0%",
         macWith(plainBattery(std::nullopt, std::nullopt, std::nullopt)),
         QStringLiteral("—"),
         std::nullopt,
         QString(),
         {},
         QStringLiteral("dung lượng tối đa · —"),
         Kind::battery,
         true,
         false},
        {"tampered: true health with the reported figure in warn",
         macWith(analysedBattery(78, 92, BatteryVerdict::tampered, 312)), QStringLiteral("78%"), Level::bad,
         replace, StepPanelRules::LevelText{QStringLiteral("máy báo 92%"), Level::warn}, cycles312,
         Kind::battery, true, true},
        {"replaced: the reported figure beside it in muted",
         macWith(analysedBattery(91, 95, BatteryVerdict::replaced, 40)), QStringLiteral("91%"), Level::ok,
         good, StepPanelRules::LevelText{QStringLiteral("máy báo 95%"), {}},
         QStringLiteral("dung lượng tối đa · 40 lần sạc"), Kind::battery, true, true},
        {"model not in the table: the reported health, no second figure",
         macWith(analysedBattery(std::nullopt, 88, BatteryVerdict::noData, 312)),
         QStringLiteral("88%"),
         Level::ok,
         good,
         {},
         cycles312,
         Kind::battery,
         true,
         true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatteryPanel p = StepPanelRules::batteryPanel(c.report, c.scanned);
        EXPECT_EQ(p.kind, c.kind);
        // For the reading and no-battery kinds only the sentence is checked; their figure fields
        // are not compared.
        if (c.kind != Kind::battery) {
            EXPECT_FALSE(p.sentence.isEmpty());
            continue;
        }
        EXPECT_EQ(p.pctText, c.pct);
        EXPECT_EQ(p.pctLevel, c.level);
        EXPECT_EQ(p.advice, c.advice);
        EXPECT_EQ(p.reported, c.reported);
        EXPECT_EQ(p.capacity, c.capacity);
        EXPECT_EQ(p.headline.has_value(), c.headline);
    }
    // The no-battery sentence carries the model name taken from the report.
    EXPECT_EQ(StepPanelRules::batteryPanel(macWith(BatteryInfo{}), true).sentence,
              QStringLiteral("Máy này không có pin (MacBook Pro) — chọn \"Bỏ qua\"."));
    // headline is dereferenced without a check because the table already proved that a tampered
    // analysis has one.
    EXPECT_EQ(
        StepPanelRules::batteryPanel(macWith(analysedBattery(78, 92, BatteryVerdict::tampered, 1)), true)
            .headline->level,
        Level::bad);
}

// infoRows always gives seven rows here, and the test reads them by position: model at 0, storage
// at 3, battery at 4, system at 5 and serial at 6. Inserting a row would shift every expectation.
TEST(StepPanelRules, InfoRowsShowADashForWhatIsUnknown)
{
    Lang::setEn(false);
    HealthReport known = macWith(plainBattery(100, 90, 312));
    // Set by hand so that row 5 can be compared as a whole Row, label included.
    known.machine.system = QStringLiteral("macOS 14.5");
    const QList<StepPanelRules::Row> rows = StepPanelRules::infoRows(known, true);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0].value, QStringLiteral("MacBook Pro · MacBookPro18,3"));
    EXPECT_EQ(rows[3].value, QStringLiteral("512 GB · APPLE SSD AP0512R · S.M.A.R.T. Ổn"));
    EXPECT_EQ(rows[4].value, QStringLiteral("90% · 312 lần sạc"));
    // The system's row has the neutral label: on this build it names the distribution.
    EXPECT_EQ(rows[5], (StepPanelRules::Row{QStringLiteral("Hệ điều hành"), QStringLiteral("macOS 14.5")}));
    EXPECT_EQ(rows[6].value, QStringLiteral("C02XK1ABJGH5"));

    // This machine without root: no serial, no S.M.A.R.T. status, no macOS, a battery without figures.
    HealthReport linux = macWith(plainBattery(std::nullopt, std::nullopt, std::nullopt));
    // Clearing the serial and setting the status to a dash mimic a reading without root; each
    // unknown part must come out as a dash, not as an empty text.
    linux.machine.serial.clear();
    linux.ssd.smartStatus = QStringLiteral("—");
    const QList<StepPanelRules::Row> unknown = StepPanelRules::infoRows(linux, true);
    EXPECT_EQ(unknown[3].value, QStringLiteral("512 GB · APPLE SSD AP0512R · S.M.A.R.T. —"));
    EXPECT_EQ(unknown[4].value, QStringLiteral("chưa đọc được tình trạng · —")); // there, not missing
    EXPECT_EQ(unknown[5].value, QStringLiteral("—"));
    EXPECT_EQ(unknown[6].value, QStringLiteral("—"));
    // An absent battery gives a plain no-battery text in row 4, unlike the present but unread
    // battery above.
    EXPECT_EQ(StepPanelRules::infoRows(macWith(BatteryInfo{}), true)[4].value,
              QStringLiteral("Không có pin"));
}

TEST(StepPanelRules, InfoRowsWaitForTheFirstScan)
{
    // The launch placeholder: a machine named "Mac" without a battery, which nothing has read.
    Lang::setEn(false);
    // With scanned false, all seven rows show the reading text, even for fields the placeholder
    // does fill, such as its name.
    const QList<StepPanelRules::Row> rows = StepPanelRules::infoRows(HealthReport::placeholder(), false);
    ASSERT_EQ(rows.size(), 7);
    for (const StepPanelRules::Row& row : rows)
        EXPECT_EQ(row.value, QStringLiteral("Đang đọc…")) << row.label.toStdString();
}

// For every model identifier and both languages, each of the four diagnostics texts must name one
// of macThings exactly when the identifier is a Mac's. The empty identifier and other vendors'
// identifiers must name none.
TEST(StepPanelRules, TheStartUpTestIsAMacsOwnOnlyOnAMac)
{
    // The guide, the panel, the start screen's line and the title of the diagnostics step.
    const auto texts = [](const MachineInfo& m) {
        // The order matters: first() below is the guide.
        return QStringList{UsedSteps::guide(UsedStep::diagnostics, m), StepPanelRules::diagnosticsNote(m),
                           UsedMacStartRules::moreSteps(m), UsedSteps::title(UsedStep::diagnostics, m)};
    };
    // Either marker is enough, since the check is any_of; a text naming both still counts as a
    // single match.
    const QStringList macThings = {QStringLiteral("Apple Diagnostics"), QStringLiteral("⌘")};
    const struct {
        const char* model;
        bool mac;
    } cases[] = {
        {"MacBookPro18,3", true}, {"MacBookAir10,1", true}, {"Macmini9,1", true}, {"", false},
        {"XPS 13 9310", false},   {"MS-7C56", false},
    };
    // Both languages run because each text is translated on its own, and a Mac-only name slipping
    // into one translation fails only there.
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        for (const auto& c : cases) {
            MachineInfo machine;
            machine.modelIdentifier = QString::fromUtf8(c.model);
            for (const QString& text : texts(machine)) {
                const bool namesAMacThing = std::any_of(macThings.cbegin(), macThings.cend(),
                                                        [&](const QString& n) { return text.contains(n); });
                EXPECT_EQ(namesAMacThing, c.mac) << c.model << ": " << text.toStdString();
            }
            // Another machine is pointed to a start-up memory test, as the RAM card does.
            EXPECT_EQ(texts(machine).first().contains(QStringLiteral("memtest86+")), !c.mac) << c.model;
        }
    }
    // Restores the default language so that the next test does not inherit English.
    Lang::setEn(false);
}

TEST(StepPanelRules, LockValuesByVerdictAndActivation)
{
    Lang::setEn(false);
    // With no LockStatus yet, the MDM value is the reading text with no Level, so the panel shows
    // it uncoloured.
    EXPECT_EQ(StepPanelRules::mdmValue(std::nullopt),
              (StepPanelRules::LevelText{QStringLiteral("Đang đọc…"), {}}));
    EXPECT_EQ(StepPanelRules::activationValue(std::nullopt), QStringLiteral("Đang đọc…"));
    struct Case {
        std::optional<QString> org;
        QString text;
        MDMVerdict verdict;
        Level level;
    };
    // The cases pass an organisation only to managed and corporateSigns, where it is appended
    // after a dash; managed without one keeps the bare text.
    const QString org = QStringLiteral("Acme Global Logistics");
    const Case cases[] = {
        {org, QStringLiteral("Đang được quản lý bởi tổ chức (MDM) — Acme Global Logistics"),
         MDMVerdict::managed, Level::bad},
        {std::nullopt, QStringLiteral("Đang được quản lý bởi tổ chức (MDM)"), MDMVerdict::managed,
         Level::bad},
        {std::nullopt, QStringLiteral("Máy công ty (DEP/MDM) đã bị vượt khoá (bypass)"), MDMVerdict::bypassed,
         Level::bad},
        {org, QStringLiteral("Có dấu hiệu máy doanh nghiệp, cần kiểm tra thêm — Acme Global Logistics"),
         MDMVerdict::corporateSigns, Level::warn},
        {std::nullopt, QStringLiteral("Có dấu hiệu chặn máy công ty kết nối lại (MDM)"),
         MDMVerdict::enrollmentBlocked, Level::warn},
        {std::nullopt, QStringLiteral("Không"), MDMVerdict::clean, Level::ok},
        {std::nullopt, QStringLiteral("Không đọc được"), MDMVerdict::unreadable, Level::warn}};
    for (const Case& c : cases) {
        const LockStatus s = lockWith(TriState::no, c.verdict, c.org);
        // Guards the fixture: if lockWith did not build the intended verdict, the text comparison
        // below would test the wrong case.
        ASSERT_EQ(s.verdict(), c.verdict);
        EXPECT_EQ(StepPanelRules::mdmValue(s), (StepPanelRules::LevelText{c.text, c.level}))
            << c.text.toStdString();
    }
    // Activation is a TriState. Yes tells the seller to sign out, no shows the off state, and
    // unknown says it cannot be read on this machine.
    EXPECT_EQ(StepPanelRules::activationValue(lockWith(TriState::yes, MDMVerdict::clean)),
              QStringLiteral("Đang bật — người bán phải đăng xuất & tắt Tìm"));
    EXPECT_EQ(StepPanelRules::activationValue(lockWith(TriState::no, MDMVerdict::clean)),
              QStringLiteral("Tắt"));
    EXPECT_EQ(StepPanelRules::activationValue(lockWith(TriState::unknown, MDMVerdict::clean)),
              QStringLiteral("Không đọc được trên máy này"));
    // A state, not the action of a switch.
    Lang::setEn(true);
    EXPECT_EQ(StepPanelRules::activationValue(lockWith(TriState::no, MDMVerdict::clean)),
              QStringLiteral("Off"));
    Lang::setEn(false);
}

// Load is a fraction, so 0.125 is 12.5% and rounds up to 13. A temperature of 64.5 rounds to 65,
// and a fan speed of 1850 takes a dot as its thousands separator.
TEST(StepPanelRules, ThermalFiguresRoundHalvesAwayFromZero)
{
    Lang::setEn(false);
    const auto rows = StepPanelRules::thermalRows(0.125, 64.5, 1850);
    EXPECT_EQ(rows[0].value, QStringLiteral("13%"));
    EXPECT_EQ(rows[1].value, QStringLiteral("65°C"));
    EXPECT_EQ(rows[2].value, QStringLiteral("1.850 vòng/phút"));
    // A NaN load gives a dash, while a missing temperature and a missing fan speed give two
    // different unreadable texts.
    const auto none = StepPanelRules::thermalRows(std::nan(""), std::nullopt, std::nullopt);
    EXPECT_EQ(none[0].value, QStringLiteral("—"));
    EXPECT_EQ(none[1].value, QStringLiteral("Không đọc được trên máy này"));
    EXPECT_EQ(none[2].value, QStringLiteral("Không đọc được"));
    // An infinite temperature is treated like a missing one; the zero load and zero fan speed are
    // passed here but not checked.
    EXPECT_EQ(StepPanelRules::thermalRows(0, std::numeric_limits<double>::infinity(), 0)[1].value,
              QStringLiteral("Không đọc được trên máy này"));
}
