/*
 * Tests AutoRules, which set a step's automatic result and notes in StepRecords from machine
 * readings: lock and MDM, security traces, battery, machine info, temperature and wireless. It
 * also tests the reading texts those steps show. Most checks are table-driven through runTable.
 * runTable seeds an optional user record, applies one rule, and checks the result and shown note.
 * It also checks that the user's own note is untouched and that no other step gains a record.
 * Language is switched with Lang::setEn and put back to Vietnamese at the end of each test that
 * changes it.
 */
#include "usedmac/auto_rules.h"

#include "used_mac_fakes.h"

#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// A user's note used to show that rules never replace it; when a rule adds notes, the shown note
// puts the rule's notes first, joined by " · ".
const QString kUserNote = QStringLiteral("người bán nói đã thay pin");

// Inserts the record only when it differs from a default StepRecord, so an empty "before" leaves
// the map empty and the case checks that the rule creates the entry itself.
StepRecords withRecord(UsedStep step, const StepRecord& r)
{
    StepRecords records;
    if (r != StepRecord{})
        records.insert(rawValue(step), r);
    return records;
}

// after: the result, and the note as shown (the checks' notes, then the user's words).
struct RuleCase {
    // Label given to SCOPED_TRACE so a failing expectation names its case.
    const char* name;
    // The record seeded before the rule runs; a default record means the step starts with no
    // entry.
    StepRecord before;
    // The single AutoRules call under test, applied to the seeded records.
    std::function<void(StepRecords&)> rule;
    StepRecord after;
};

// Runs each case on fresh records, so no case sees another's output.
void runTable(UsedStep step, std::initializer_list<RuleCase> cases)
{
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        StepRecords records = withRecord(step, c.before);
        c.rule(records);
        // Cases whose expected record is {} assert that the rule left a default result and an
        // empty shown note.
        EXPECT_EQ(AutoRules::rec(records, step).result, c.after.result);
        EXPECT_EQ(AutoRules::rec(records, step).shownNote(), c.after.note);
        // The user's words are never touched.
        EXPECT_EQ(AutoRules::rec(records, step).note, c.before.note);
        // No other step is touched.
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            EXPECT_EQ(it.key(), rawValue(step));
    }
}

// Wraps a LockStatus built by lockWith into a rule; org defaults to no organisation.
std::function<void(StepRecords&)> lockRule(TriState activation, MDMVerdict verdict,
                                           const std::optional<QString>& org = {})
{
    // Captures by value so the rule can run after the arguments are gone.
    return [=](StepRecords& r) { AutoRules::lock(r, lockWith(activation, verdict, org)); };
}

// Gives only raw capacities and no analysis, so the rule uses max over design. 4000 of 5000 is 80
// % and passes; 3950 of 5000 is 79 % and fails.
BatteryInfo batteryWith(std::int64_t design, std::int64_t max)
{
    BatteryInfo b;
    b.present = true;
    b.designCapacity = design;
    b.maxCapacity = max;
    return b;
}

// Gives an analysis but zero capacities, so the battery verdict must come from truePct,
// reportedPct and verdict.
BatteryInfo analysed(std::optional<std::int64_t> truePct, std::optional<std::int64_t> reportedPct,
                     BatteryVerdict verdict)
{
    BatteryInfo b;
    b.present = true;
    BatteryAnalysis a;
    a.truePct = truePct;
    a.reportedPct = reportedPct;
    a.verdict = verdict;
    b.truth = a;
    return b;
}

std::function<void(StepRecords&)> batteryRule(const BatteryInfo& b)
{
    // Copies the BatteryInfo into the lambda so the rule keeps it after the temporary argument
    // dies.
    return [b](StepRecords& r) { AutoRules::battery(r, b); };
}

using S = StepResult;

} // namespace

// The lock step fails whenever activation lock is on, and also when MDM is managed or bypassed. It
// passes only when the lock is off and MDM is clean. An unknown lock, corporate signs or blocked
// enrolment leaves no result, only a note. A user's pass is kept, but the reading's note is still
// written.
TEST(AutoRules, LockByActivationAndVerdict)
{
    Lang::setEn(false);
    // Expected in three cases: lock on, and nothing readable with or without the user's pass.
    const QString unreadable = QStringLiteral("MDM: không đọc được");
    runTable(UsedStep::lock,
             {
                 {"lock on, clean", {}, lockRule(TriState::yes, MDMVerdict::clean), {S::fail, {}}},
                 {"lock on, unreadable",
                  {},
                  lockRule(TriState::yes, MDMVerdict::unreadable),
                  {S::fail, unreadable}},
                 {"lock off, managed by Acme",
                  {},
                  lockRule(TriState::no, MDMVerdict::managed, QStringLiteral("Acme")),
                  {S::fail, QStringLiteral("MDM: CÓ (Acme)")}},
                 {"lock off, bypassed",
                  {},
                  lockRule(TriState::no, MDMVerdict::bypassed),
                  {S::fail, QStringLiteral("MDM: máy công ty đã bị vượt khoá")}},
                 {"lock off, clean", {}, lockRule(TriState::no, MDMVerdict::clean), {S::pass, {}}},
                 {"lock unknown, clean", {}, lockRule(TriState::unknown, MDMVerdict::clean), {S::none, {}}},
                 {"lock off, corporate signs",
                  {},
                  lockRule(TriState::no, MDMVerdict::corporateSigns),
                  {S::none, QStringLiteral("MDM: có dấu hiệu máy doanh nghiệp")}},
                 {"lock off, enrolment blocked",
                  {},
                  lockRule(TriState::no, MDMVerdict::enrollmentBlocked),
                  {S::none, QStringLiteral("MDM: có dấu hiệu chặn đăng ký")}},
                 {"nothing readable (this system)",
                  {},
                  lockRule(TriState::unknown, MDMVerdict::unreadable),
                  {S::none, unreadable}},
                 {"the user's pass stays, the note is still written",
                  {S::pass, {}},
                  lockRule(TriState::yes, MDMVerdict::unreadable),
                  {S::pass, unreadable}},
                 {"the user's note stays, the reading is noted beside it",
                  {S::none, kUserNote},
                  lockRule(TriState::no, MDMVerdict::corporateSigns),
                  {S::none, QStringLiteral("MDM: có dấu hiệu máy doanh nghiệp · ") + kUserNote}},
             });
}

// Security traces fail the lock step only when MDM signs meet SIP partial or off. SIP on or
// unknown, or no signs, leaves the step untouched.
TEST(AutoRules, SecurityTracesFailTheLockStepOnce)
{
    Lang::setEn(false);
    const QString headline = QStringLiteral("Có dấu hiệu máy đã bị can thiệp");
    // Builds a rule from the two fields that matter here: MDM signs and SIP state.
    const auto security = [](bool signs, OnOff sip) {
        return [=](StepRecords& r) {
            SecurityStatus s;
            s.mdmSigns = signs;
            s.sip = sip;
            AutoRules::security(r, s);
        };
    };
    runTable(UsedStep::lock,
             {
                 {"signs, SIP partial, after the short MDM note",
                  {},
                  [&](StepRecords& r) {
                      // The lock rule runs first so its short MDM note comes before the security
                      // headline in the shown note.
                      lockRule(TriState::no, MDMVerdict::corporateSigns)(r);
                      security(true, OnOff::partial)(r);
                  },
                  {S::fail, QStringLiteral("MDM: có dấu hiệu máy doanh nghiệp · ") + headline}},
                 {"signs, SIP off, no note", {}, security(true, OnOff::off), {S::fail, headline}},
                 {"signs, SIP on", {}, security(true, OnOff::on), {}},
                 {"signs, SIP unknown", {}, security(true, OnOff::unknown), {}},
                 {"no signs, SIP off", {}, security(false, OnOff::off), {}},
                 {"the user's pass stays, the headline is added",
                  {S::pass, kUserNote},
                  security(true, OnOff::off),
                  {S::pass, headline + QStringLiteral(" · ") + kUserNote}},
             });

    // The whole lock rule twice over, in one language or across a switch: the headline is not added
    // again, and the notes read in the language they are read in, whichever the runs were made in.
    const LockStatus lock = lockWith(TriState::no, MDMVerdict::corporateSigns);
    SecurityStatus s;
    s.mdmSigns = true;
    s.sip = OnOff::partial;
    // Three language sequences for the two runs: Vietnamese twice, Vietnamese then English, and
    // English then Vietnamese.
    for (const auto& [first, second] :
         {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
        StepRecords records;
        for (bool english : {first, second}) {
            Lang::setEn(english);
            // Running lock and security twice on the same records checks that a repeat adds no
            // second headline.
            AutoRules::lock(records, lock);
            AutoRules::security(records, s);
        }
        // The same records are read in both languages, so shownNote must render in the language
        // set at read time, not the one the runs used.
        for (const bool english : {false, true}) {
            Lang::setEn(english);
            EXPECT_EQ(
                AutoRules::rec(records, UsedStep::lock).shownNote(),
                english ? QStringLiteral(
                              "MDM: signs of a company computer · Signs that the computer was tampered with")
                        : u8("MDM: có dấu hiệu máy doanh nghiệp · Có dấu hiệu máy đã bị can thiệp"))
                << first << second;
        }
        // Repeated runs and language switches leave the fail in place.
        EXPECT_EQ(AutoRules::rec(records, UsedStep::lock).result, S::fail);
    }
    // Restores Vietnamese so later tests start from the language the tables expect.
    Lang::setEn(false);
}

// The battery step is skipped without a battery and left alone when no figures are present. It
// passes at 80 % or more of design and fails below. It also fails when rated cycles are reached or
// the battery is tampered. A user's fail or pass is kept.
TEST(AutoRules, BatteryThresholdsAndVerdicts)
{
    Lang::setEn(false);
    // truePct 85 alone would pass; 1000 cycles of 1000 rated makes the case fail on cycles.
    BatteryInfo cycled = analysed(85, 90, BatteryVerdict::ok);
    cycled.cycleCount = 1000;
    cycled.ratedCycles = 1000;
    // Both percentages would pass, so the fail and the alert note come from the tampered verdict
    // alone.
    BatteryInfo tampered = analysed(90, 100, BatteryVerdict::tampered);
    const QString alert = tampered.truth->alertLine();
    // The tampered cases compare against this line, so it must not be empty for them to prove
    // anything.
    ASSERT_FALSE(alert.isEmpty());

    runTable(
        UsedStep::battery,
        {
            {"no battery (a desktop)", {}, batteryRule(BatteryInfo{}), {S::skip, {}}},
            {"a battery without figures", {}, batteryRule(batteryWith(0, 0)), {}},
            {"exactly 80 %", {}, batteryRule(batteryWith(5000, 4000)), {S::pass, {}}},
            {"79 %", {}, batteryRule(batteryWith(5000, 3950)), {S::fail, {}}},
            {"true percentage first", {}, batteryRule(analysed(79, 95, BatteryVerdict::worn)), {S::fail, {}}},
            {"reported when the model is not in the table",
             {},
             batteryRule(analysed({}, 88, BatteryVerdict::ok)),
             {S::pass, {}}},
            {"rated cycles reached", {}, batteryRule(cycled), {S::fail, {}}},
            {"tampered", {}, batteryRule(tampered), {S::fail, alert}},
            {"tampered after the user's pass", {S::pass, {}}, batteryRule(tampered), {S::pass, alert}},
            {"tampered, the user's note stays beside the finding",
             {S::none, kUserNote},
             batteryRule(tampered),
             {S::fail, alert + QStringLiteral(" · ") + kUserNote}},
            {"the user's fail stays", {S::fail, {}}, batteryRule(batteryWith(100, 100)), {S::fail, {}}},
        });
}

// Info passes once the chip is read. Temperature fails from 95.0 °C up, as 94.9 passes. Wireless
// passes only with Wi‑Fi and Bluetooth both on. Any other reading leaves the step alone. A user's
// result is kept in every rule.
TEST(AutoRules, InfoThermalAndWirelessInBothLanguages)
{
    MachineInfo known;
    known.chip = QStringLiteral("Apple M1 Pro");
    // Copies the MachineInfo into the inner rule so it outlives the argument.
    const auto info = [](const MachineInfo& m) { return [m](StepRecords& r) { AutoRules::info(r, m); }; };
    runTable(UsedStep::info, {
                                 {"chip known", {}, info(known), {S::pass, {}}},
                                 {"chip unread", {}, info(MachineInfo{}), {}},
                             });

    // Passing std::nullopt stands for a machine with no temperature sensor, which leaves the step
    // untouched.
    const auto thermal = [](std::optional<double> t) {
        return [t](StepRecords& r) { AutoRules::thermal(r, t); };
    };
    runTable(UsedStep::thermal, {
                                    {"94.9 °C", {}, thermal(94.9), {S::pass, {}}},
                                    {"95.0 °C", {}, thermal(95.0), {S::fail, {}}},
                                    {"no sensor", {}, thermal(std::nullopt), {}},
                                    {"the user's pass stays", {S::pass, {}}, thermal(99.0), {S::pass, {}}},
                                });

    using W = WifiReading::State;
    using B = BluetoothReading::State;
    // Connected devices default to zero; the Wi‑Fi interface name does not affect the result.
    const auto wireless = [](W w, B b, int connected = 0) {
        return [=](StepRecords& r) {
            AutoRules::wireless(r, WifiReading{w, QStringLiteral("wlan0")}, BluetoothReading{b, connected});
        };
    };
    // Run in both languages to show the wireless results do not depend on the language.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Vietnamese");
        Lang::setEn(english);
        runTable(UsedStep::wireless,
                 {
                     {"both on", {}, wireless(W::on, B::on), {S::pass, {}}},
                     {"both on, two devices connected", {}, wireless(W::on, B::on, 2), {S::pass, {}}},
                     {"Wi‑Fi off", {}, wireless(W::off, B::on), {}},
                     {"no Wi‑Fi card", {}, wireless(W::noCard, B::on), {}},
                     {"Bluetooth still reading", {}, wireless(W::on, B::pending), {}},
                     {"Bluetooth unreadable", {}, wireless(W::on, B::unreadable), {}},
                     {"Bluetooth off", {}, wireless(W::on, B::off), {}},
                     {"the user's fail stays", {S::fail, {}}, wireless(W::on, B::on), {S::fail, {}}},
                 });
    }
    Lang::setEn(false);
}

// Each reading's text is built when text() is called, so the same reading reads in whichever
// language is set at that moment.
TEST(AutoRules, ReadingTextsAreBuiltInTheLanguageOfTheMoment)
{
    using W = WifiReading::State;
    using B = BluetoothReading::State;
    struct Case {
        QString vi;
        QString en;
        std::function<QString()> text;
    };
    // A default WifiReading reads as a dash in both languages.
    const Case cases[] = {
        {QStringLiteral("—"), QStringLiteral("—"), [] { return WifiReading{}.text(); }},
        {QStringLiteral("Đang đọc…"), QStringLiteral("Reading…"),
         [] {
             return WifiReading{W::pending, {}}.text();
         }},
        {QStringLiteral("Đang bật (wlp2s0)"), QStringLiteral("On (wlp2s0)"),
         [] {
             // With an interface name, the "on" text shows the name in parentheses.
             return WifiReading{W::on, QStringLiteral("wlp2s0")}.text();
         }},
        {QStringLiteral("Đang bật (Wi\u2011Fi)"), QStringLiteral("On (Wi\u2011Fi)"),
         [] {
             // Without a name, the parentheses hold Wi‑Fi, written with U+2011, a non-breaking
             // hyphen.
             return WifiReading{W::on, {}}.text();
         }},
        {QStringLiteral("Không thấy card Wi\u2011Fi"), QStringLiteral("No Wi\u2011Fi card found"),
         [] {
             return WifiReading{W::noCard, {}}.text();
         }},
        {QStringLiteral("Đang bật · 2 thiết bị đang kết nối"), QStringLiteral("On · 2 devices connected"),
         [] {
             // With connected devices, the Bluetooth "on" text appends their count after " · ".
             return BluetoothReading{B::on, 2}.text();
         }},
        {QStringLiteral("Đang bật"), QStringLiteral("On"),
         [] {
             // With zero devices, no count is shown.
             return BluetoothReading{B::on, 0}.text();
         }},
        {QStringLiteral("Đang tắt"), QStringLiteral("Off"),
         [] {
             return BluetoothReading{B::off, 0}.text();
         }},
        {QStringLiteral("Không đọc được"), QStringLiteral("Could not be read"),
         [] {
             return BluetoothReading{B::unreadable, 0}.text();
         }},
    };
    // Calls the same lambda after each switch, proving the text is not fixed when the reading is
    // built.
    for (const Case& c : cases) {
        Lang::setEn(false);
        EXPECT_EQ(c.text(), c.vi);
        Lang::setEn(true);
        EXPECT_EQ(c.text(), c.en);
    }
    Lang::setEn(false);
}
