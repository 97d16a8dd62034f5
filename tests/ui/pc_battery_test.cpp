// A battery is judged by what was read: on a machine with no factory battery to compare with (a
// PC, a Mac missing from the table) nothing is said to match it, and the makers of one maker's
// batteries say nothing of another machine's.

#include "../health/scanner_test_support.h"

#include "foundation/lang.h"
#include "health/battery_tab_rules.h"
#include "health/battery_truth.h"
#include "usedmac/step_panel_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

HealthReport scannedTree(const char* tree)
{
    return Scanner::scan(scanSources(linuxTree(tree)));
}

// The places that show the battery's headline.
const struct {
    const char* name;
    std::function<QString(const HealthReport&)> text;
} kHeadlinePlaces[] = {
    {"battery tab", [](const HealthReport& r) { return BatteryTabRules::verdict(r.battery).headline; }},
    {"inspection's battery step",
     [](const HealthReport& r) {
         const auto headline = StepPanelRules::batteryPanel(r, true).headline;
         return headline ? headline->text : QString();
     }},
    {"copied battery report", [](const HealthReport& r) { return r.battery.truth->reportText(); }},
};

} // namespace

TEST(PcBattery, OnlyFiguresMatchedAgainstTheTableAreSaidToMatch)
{
    const struct {
        const char* tree;
        const char* health; // the health named where nothing was matched; none where it was
    } cases[] = {
        {"battery_pc_celxpert", "90%"},
        {"battery_energy_no_voltage", "82%"},
        {"thinkpad_t480", "81%"},
        {"macbookpro14_1", nullptr}, // 83 % against the 2017 model's factory battery
    };
    for (const bool english : {false, true}) {
        EnScope lang(english);
        const QString matched = L("Pin chuẩn — số liệu khớp");
        for (const auto& c : cases) {
            const HealthReport r = scannedTree(c.tree);
            ASSERT_TRUE(r.battery.truth) << c.tree;
            ASSERT_EQ(r.battery.truth->verdict, BatteryVerdict::ok) << c.tree;
            const QString headline =
                c.health ? L("Sức khoẻ pin %@ — chưa đối chiếu với pin chuẩn của đời máy", u8(c.health))
                         : matched;
            for (const auto& p : kHeadlinePlaces) {
                const QString text = p.text(r);
                const std::string what =
                    std::string(c.tree) + " " + p.name + (english ? " en: " : " vi: ") + text.toStdString();
                EXPECT_TRUE(text.contains(headline)) << what;
                EXPECT_EQ(text.contains(matched), !c.health) << what;
            }
        }
    }
}

TEST(PcBattery, NoFindingOnAPcRestsOnAMacsReference)
{
    // Read as the program reads them; on a Mac the same unusual maker is still named.
    const struct {
        const char* tree;
        QStringList signals;
    } cases[] = {
        {"battery_pc_celxpert", {}}, // an unlisted maker, a 2019 battery with 8 cycles
        {"battery_energy_no_voltage", {}},
        {"battery_charge_only", {}},
        {"thinkpad_t480", {}},
        {"xps_nvme", {}},
        {"macbookpro14_1", {}},
    };
    for (const auto& c : cases) {
        const HealthReport r = scannedTree(c.tree);
        ASSERT_TRUE(r.battery.truth) << c.tree;
        QStringList ids;
        for (const BatterySignal& s : r.battery.truth->signals)
            ids << s.id;
        EXPECT_EQ(ids, c.signals) << c.tree;
    }
    const BatteryFacts mac = scannedTree("battery_pc_celxpert").battery.truth->facts;
    const BatteryAnalysis a = BatteryTruth::analyze(mac, QStringLiteral("MacBookPro14,1"), scanClock());
    EXPECT_TRUE(a.hasSignal(QStringLiteral("maker")));
}
