/*
 * Drives a UsedMacModel built on a FakeMachine through ModelRig, then checks what each move leaves
 * behind: the pane, the step, the live event filters, how many times the hands-on tests were
 * stopped, and the ports timer. The table test gives every case a fresh rig. Each case runs its
 * setup, snapshots the stop counters, runs the action and compares only the difference. Further
 * tests cover the ports step's repeated USB reading, what reset clears and keeps, and how notes
 * and results are counted. Last come the step enum's raw values and its texts in both languages,
 * which depend on the global Lang switch and on the MachineInfo handed in.
 */
#include "used_mac_fakes.h"

#include "foundation/job.h"
#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Each test owns one FakeMachine; every ModelRig made in the test reads from it, so its values
// must be set before a reading starts.
class UsedMacNavigation : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Opening every gate and answering any pending capture first means no pool job stays
        // blocked, so the wait can end with every reading the models started finished before the
        // machine goes; the wait gives up after ten seconds.
        machine.releaseAll();
        Jobs::pool()->waitForDone(10000);
    }

    FakeMachine machine;
};

using Act = std::function<void(UsedMacModel&)>;

// One navigation case: setup brings a fresh model to the starting point, action is the move under
// test, and the remaining fields must all hold once the action returns.
struct NavCase {
    const char* name;
    Act setup;
    Act action;
    UsedPane pane;
    UsedStep step;
    int filtersLive; // event filters installed after the action
    int stops;       // leave calls during the action (each stops tone, microphone, camera)
    bool portsTimer; // the 2.0 s ports refresh runs after the action
};

// The step is captured by value, so the Act stays valid after the argument is gone.
Act goTo(UsedStep s)
{
    return [s](UsedMacModel& m) { m.go(s); };
}
// Both Acts are copied into the closure, so temporaries can be passed and nested, as in
// both(both(go, openStart), summaryFromList).
Act both(const Act& a, const Act& b)
{
    return [a, b](UsedMacModel& m) {
        a(m);
        b(m);
    };
}
// Named actions keep the case table readable; none keeps state, so one can serve every case.
const Act nothing = [](UsedMacModel&) {};
const Act next = [](UsedMacModel& m) { m.next(); };
const Act back = [](UsedMacModel& m) { m.back(); };
const Act openStart = [](UsedMacModel& m) { m.openStart(); };
const Act reset = [](UsedMacModel& m) { m.reset(); };
// The checklist screen's summary entry: it leaves the step, then shows the summary.
const Act summaryFromList = [](UsedMacModel& m) {
    // leave stops filters, timer and tests but leaves the current step as it is, so re-entering
    // from the summary has a step to go back to.
    m.leave(m.step());
    m.setShowSummary(true);
};

} // namespace

// Worked case "keyboard to trackpad": setup's go(keyboard) installs one filter, then next leaves
// keyboard and installs trackpad's. That ends with one live filter and one stop of each test
// during the action. The two "back from the summary" cases expect zero stops: going back does not
// leave anything.
TEST_F(UsedMacNavigation, MovesShowTheirPaneAndStartAndStopTheStepsTests)
{
    const NavCase cases[] = {
        {"start screen, go to a step", nothing, goTo(UsedStep::serial), UsedPane::step, UsedStep::serial, 0,
         1, false},
        {"keyboard installs its filter", nothing, goTo(UsedStep::keyboard), UsedPane::step,
         UsedStep::keyboard, 1, 1, false},
        {"keyboard twice keeps one filter", goTo(UsedStep::keyboard), goTo(UsedStep::keyboard),
         UsedPane::step, UsedStep::keyboard, 1, 1, false},
        {"keyboard to trackpad swaps the filter", goTo(UsedStep::keyboard), next, UsedPane::step,
         UsedStep::trackpad, 1, 1, false},
        {"trackpad to ports removes it and starts the timer", goTo(UsedStep::trackpad), next, UsedPane::step,
         UsedStep::ports, 0, 1, true},
        {"ports to speakers stops the timer", goTo(UsedStep::ports), next, UsedPane::step, UsedStep::speakers,
         0, 1, false},
        {"next after body shows the summary", goTo(UsedStep::body), next, UsedPane::summary, UsedStep::body,
         0, 1, false},
        {"back from the summary re-enters the step", both(goTo(UsedStep::body), next), back, UsedPane::step,
         UsedStep::body, 0, 0, false},
        {"back from the summary re-enters the ports step", both(goTo(UsedStep::ports), summaryFromList), back,
         UsedPane::step, UsedStep::ports, 0, 0, true},
        {"back from info opens the start screen", goTo(UsedStep::info), back, UsedPane::start, UsedStep::info,
         0, 1, false},
        {"back from lock goes to info", goTo(UsedStep::lock), back, UsedPane::step, UsedStep::info, 0, 1,
         false},
        {"summary from the start screen, back shows the start screen and enters the step",
         both(both(goTo(UsedStep::keyboard), openStart), summaryFromList), back, UsedPane::start,
         UsedStep::keyboard, 1, 0, false},
        {"openStart from the trackpad", goTo(UsedStep::trackpad), openStart, UsedPane::start,
         UsedStep::trackpad, 0, 1, false},
        {"reset from the ports step", goTo(UsedStep::ports), reset, UsedPane::start, UsedStep::info, 0, 1,
         false},
        {"reset from the summary", both(goTo(UsedStep::body), next), reset, UsedPane::start, UsedStep::info,
         0, 1, false},
    };
    // A new rig per case starts the filters, tests and model from nothing; only the machine is
    // shared.
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelRig rig(machine);
        c.setup(rig.model);
        // Setup's own moves also call leave, so counters are read here and only the action's
        // increase is compared; "keyboard twice" stops once in setup and once more in the action,
        // giving 1.
        const int tone = rig.tests->tone;
        const int mic = rig.tests->mic;
        const int camera = rig.tests->camera;
        c.action(rig.model);
        EXPECT_EQ(rig.model.pane(), c.pane);
        EXPECT_EQ(rig.model.step(), c.step);
        // The filters' live tokens and the model's monitors must agree in count, so the model
        // forgets each token it removes.
        EXPECT_EQ(rig.filters->live.size(), c.filtersLive);
        EXPECT_EQ(rig.model.monitors().size(), c.filtersLive);
        EXPECT_EQ(rig.tests->tone - tone, c.stops);
        EXPECT_EQ(rig.tests->mic - mic, c.stops);
        EXPECT_EQ(rig.tests->camera - camera, c.stops);
        EXPECT_EQ(rig.model.timerActive(), c.portsTimer);
    }
}

// Visiting every step installs filters only for the keyboard and trackpad steps, in that order.
// Leaving each step removes its filter, so both are gone by the end, one remove each.
TEST_F(UsedMacNavigation, TheFiltersAreTheKeyboardsAndTheTrackpads)
{
    ModelRig rig(machine);
    for (UsedStep s : UsedSteps::allCases())
        rig.model.go(s);
    EXPECT_EQ(rig.filters->steps, (QList<UsedStep>{UsedStep::keyboard, UsedStep::trackpad}));
    EXPECT_EQ(rig.filters->removes, 2);
}

// leave is given a step other than the current one, yet it still stops everything; the step it is
// named for plays no part in what it stops.
TEST_F(UsedMacNavigation, LeaveStopsEverythingWhateverStepIsNamed)
{
    ModelRig rig(machine);
    rig.model.go(UsedStep::keyboard);
    rig.model.setCamOn(true);
    // The 80 ms timer with an empty callback only gives leave a running timer to stop.
    rig.model.setTimer(std::chrono::milliseconds(80), [] {});
    rig.model.leave(UsedStep::body);
    EXPECT_TRUE(rig.filters->live.isEmpty());
    EXPECT_TRUE(rig.model.monitors().isEmpty());
    EXPECT_FALSE(rig.model.timerActive());
    EXPECT_FALSE(rig.model.camOn());
    EXPECT_EQ(rig.tests->tone, 2); // go's own leave, then this one
    // Nothing it leaves behind is touched.
    EXPECT_EQ(rig.model.step(), UsedStep::keyboard);
    EXPECT_FALSE(rig.model.showStart());
}

// Entering ports reads USB once before go returns, and that first list is the baseline. The timer
// then reads again; newUSB is what the latest read adds to it: baseline {Keyboard}, latest
// {Keyboard, Disk}, new {Disk}.
TEST_F(UsedMacNavigation, ThePortsStepReadsAtOnceThenEveryTwoSeconds)
{
    ModelRig rig(machine);
    machine.usb = {QStringLiteral("Keyboard")};
    rig.model.go(UsedStep::ports);
    EXPECT_EQ(machine.usbReads.load(), 1);
    EXPECT_EQ(rig.model.usbNow(), machine.usb);
    machine.usb.append(QStringLiteral("Disk"));
    // The refresh runs every 2.0 s, so allow up to five seconds for the second read.
    EXPECT_TRUE(waitUntil([&] { return machine.usbReads >= 2; }, 5000));
    EXPECT_EQ(rig.model.newUSB(), QStringList{QStringLiteral("Disk")});

    rig.model.go(UsedStep::speakers);
    const int reads = machine.usbReads.load();
    // 2300 ms is longer than one 2.0 s period, so a timer still running after leaving ports would
    // have read at least once more.
    runEventsFor(2300);
    EXPECT_EQ(machine.usbReads.load(), reads);

    rig.model.go(UsedStep::ports); // back again: one read at once
    EXPECT_EQ(machine.usbReads.load(), reads + 1);
}

TEST_F(UsedMacNavigation, ResetEmptiesTheInspectionButKeepsTheReadings)
{
    ModelRig rig(machine);
    machine.usb = {QStringLiteral("Keyboard")};
    machine.lock = lockWith(TriState::no, MDMVerdict::clean);
    // Gates start open and capture answers at once by default, so the automatic run finishes on
    // its own; waiting for it lets the lock and security readings land before reset.
    rig.model.runAuto();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    rig.model.setKeysSeen({1, 2});
    rig.model.setDeadKeys({3});
    rig.model.setSelKey(3);
    rig.model.setTp({QStringLiteral("click")});
    rig.model.setCamFrames(true);
    rig.model.setMsg(QStringLiteral("copied"));
    rig.model.setFullSerialInSheet(true);
    rig.model.go(UsedStep::body);
    rig.model.next();
    // Guards that reset has at least one result to clear; without it the emptiness checks below
    // would prove nothing.
    ASSERT_GT(rig.model.doneCount(), 0);

    rig.model.reset();
    EXPECT_TRUE(rig.model.records().isEmpty());
    EXPECT_TRUE(rig.model.keysSeen().isEmpty());
    EXPECT_TRUE(rig.model.deadKeys().isEmpty());
    EXPECT_FALSE(rig.model.selKey());
    EXPECT_TRUE(rig.model.tp().isEmpty());
    // The USB baseline is inspection state and is cleared, while usbNow, the latest reading
    // itself, stays.
    EXPECT_FALSE(rig.model.usbBaseline());
    EXPECT_FALSE(rig.model.camFrames());
    EXPECT_EQ(rig.model.step(), UsedStep::info);
    EXPECT_EQ(rig.model.pane(), UsedPane::start);
    // Kept: the last automatic readings and the texts.
    EXPECT_TRUE(rig.model.lockAuto());
    EXPECT_TRUE(rig.model.securityAuto());
    EXPECT_TRUE(rig.model.autoRanAt());
    EXPECT_EQ(rig.model.usbNow(), machine.usb);
    EXPECT_EQ(rig.model.msg(), QStringLiteral("copied"));
    EXPECT_TRUE(rig.model.fullSerialInSheet());
    EXPECT_EQ(rig.model.wifiReading().state, WifiReading::State::on);
}

TEST_F(UsedMacNavigation, RecordsNotesAndCounts)
{
    ModelRig rig(machine);
    UsedMacModel& m = rig.model;
    EXPECT_EQ(m.rec(UsedStep::body), StepRecord{});
    EXPECT_EQ(m.doneCount(), 0);

    // The spy counts Observable::changed, so one setNote must notify exactly once.
    QSignalSpy changes(&m, &Observable::changed);
    m.setNote(UsedStep::body, QStringLiteral("vết móp góc trái"));
    // A note alone creates a record whose result is none; it counts in records() but not in
    // doneCount.
    EXPECT_EQ(m.rec(UsedStep::body), (StepRecord{StepResult::none, QStringLiteral("vết móp góc trái")}));
    EXPECT_EQ(m.records().size(), 1);
    EXPECT_EQ(m.doneCount(), 0); // a note alone is not done
    EXPECT_EQ(changes.count(), 1);

    m.setRecord(UsedStep::body, {StepResult::fail, m.note(UsedStep::body)});
    m.setRecord(UsedStep::info, {StepResult::pass, {}});
    m.setRecord(UsedStep::lock, {StepResult::pass, {}});
    m.setRecord(UsedStep::ports, {StepResult::skip, {}});
    m.setNote(UsedStep::ports, QStringLiteral("không có sạc"));
    EXPECT_EQ(m.rec(UsedStep::ports).result, StepResult::skip); // a note keeps the result
    // doneCount counts every result other than none: body fail, info pass, lock pass, ports skip
    // make 4, so a skip counts as done.
    EXPECT_EQ(m.doneCount(), 4);
    EXPECT_EQ(m.passCount(), 2);
    EXPECT_EQ(m.failCount(), 1);
    EXPECT_EQ(m.skipCount(), 1);

    // The user's result buttons replace a result; the automatic one never does.
    m.autoSet(UsedStep::body, StepResult::pass);
    EXPECT_EQ(m.rec(UsedStep::body).result, StepResult::fail);
    m.setRecord(UsedStep::body, {StepResult::pass, m.note(UsedStep::body)});
    EXPECT_EQ(m.rec(UsedStep::body), (StepRecord{StepResult::pass, QStringLiteral("vết móp góc trái")}));
    // Camera had no result yet, so the automatic result is written there, unlike body's fail
    // above.
    m.autoSet(UsedStep::camera, StepResult::pass);
    EXPECT_EQ(m.rec(UsedStep::camera).result, StepResult::pass);
}

TEST(UsedStep, RawValuesTextsAndKeys)
{
    // Lang is global, so the test starts from Vietnamese and sets it back before returning,
    // leaving no language for the next test.
    Lang::setEn(false);
    MachineInfo mac;
    mac.modelIdentifier = QStringLiteral("MacBookPro18,3");
    mac.serial = QStringLiteral("C02XK1ABJGH5");
    ASSERT_EQ(UsedSteps::allCases().size(), 15u);
    for (int raw = 0; raw < 15; ++raw)
        EXPECT_EQ(rawValue(*usedStepFromRaw(raw)), raw);
    // Raw values 0 to 14 round-trip; 15 and -1 lie outside and give no step.
    EXPECT_FALSE(usedStepFromRaw(15));
    EXPECT_FALSE(usedStepFromRaw(-1));

    EXPECT_EQ(UsedSteps::title(UsedStep::wireless, mac), QStringLiteral("Wi\u2011Fi & Bluetooth"));
    EXPECT_EQ(UsedSteps::dovrek(UsedStep::lock), QStringLiteral("Bước 1–2"));
    EXPECT_EQ(UsedSteps::icon(UsedStep::trackpad), QStringLiteral("hand.point.up.left.fill"));
    EXPECT_TRUE(UsedSteps::guide(UsedStep::serial, mac).contains(UsedSteps::coverageHost()));
    EXPECT_TRUE(UsedSteps::guide(UsedStep::display, mac).startsWith(QStringLiteral("Bấm \"Bắt đầu\"")));
    EXPECT_EQ(label(StepResult::none), QStringLiteral("—"));
    EXPECT_EQ(label(StepResult::skip), QStringLiteral("Bỏ qua"));
    EXPECT_EQ(stepResultFromRaw(QStringLiteral("fail")), StepResult::fail);
    // Parsing a result is case-sensitive: "fail" gives fail, "Fail" gives nothing.
    EXPECT_FALSE(stepResultFromRaw(QStringLiteral("Fail")));

    // The Vietnamese guides are collected first so each English guide can be compared with its own
    // step's text after the switch.
    QStringList vietnamese;
    for (UsedStep s : UsedSteps::allCases())
        vietnamese.append(UsedSteps::guide(s, mac));
    Lang::setEn(true);
    EXPECT_EQ(UsedSteps::title(UsedStep::diagnostics, mac), QStringLiteral("Apple Diagnostics"));
    EXPECT_EQ(UsedSteps::title(UsedStep::body, mac), QStringLiteral("Casing"));
    EXPECT_EQ(label(StepResult::pass), QStringLiteral("Passed"));
    EXPECT_EQ(label(StepResult::none), QStringLiteral("—"));
    for (UsedStep s : UsedSteps::allCases()) {
        SCOPED_TRACE(rawValue(s));
        EXPECT_NE(UsedSteps::guide(s, mac), vietnamese[rawValue(s)]); // every guide has its English
    }
    Lang::setEn(false);

    // The code set is compared by size and a few members; 10 must not be in it.
    const QSet<quint16>& codes = UsedMacModel::alnumCodes();
    EXPECT_EQ(codes.size(), 36);
    EXPECT_FALSE(codes.contains(10));
    EXPECT_TRUE(codes.contains(0) && codes.contains(46) && codes.contains(29) && codes.contains(25));
    EXPECT_FALSE(codes.contains(27)); // minus
}

// The guides name the coverage page only for a Mac's serial that was read and the permission
// question only where macOS asks it; the start-up test is Apple's only on a Mac.
TEST(UsedStep, GuidesNameOnlyWhatThisMachineOffers)
{
    // Each machine leaves a different field empty; an empty string stands for a value that was not
    // read.
    const struct {
        const char* model;
        const char* serial;
        const char* macOS;
    } cases[] = {
        {"MacBookPro18,3", "C02XK1ABJGH5", "macOS 14.5"},
        {"MacBookPro18,3", "C02XK1ABJGH5", ""}, // a Mac running this desktop
        {"MacBookPro18,3", "", ""},
        {"XPS 13 9310", "5CG1234XYZ", ""},
        {"10T7S0K300", "PC1ABCDE", ""},
        {"", "PC1ABCDE", ""},
        {"", "", ""},
    };
    const auto machineOf = [](const auto& c) {
        MachineInfo m;
        m.modelIdentifier = QString::fromUtf8(c.model);
        m.serial = QString::fromUtf8(c.serial);
        m.macOS = QString::fromUtf8(c.macOS);
        return m;
    };
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        // The permission question is looked for by a word in the current language.
        const QString permission = english ? QStringLiteral("permission") : QStringLiteral("hỏi quyền");
        for (const auto& c : cases) {
            const MachineInfo m = machineOf(c);
            const QString what = QString::fromUtf8(c.model) + u'/' + m.serial + u'/' + m.macOS;
            const QString serialGuide = UsedSteps::guide(UsedStep::serial, m);
            // The coverage host appears only when the machine is a Mac and its serial was read, so
            // the Mac case with an empty serial must not name it.
            EXPECT_EQ(serialGuide.contains(UsedSteps::coverageHost()), m.isMac() && !m.serial.isEmpty())
                << what.toStdString();
            // A serial that was read is never said to be unread.
            EXPECT_EQ(serialGuide.contains(L("không đọc được serial")) ||
                          serialGuide.contains(QStringLiteral("could not read")),
                      m.serial.isEmpty())
                << what.toStdString();
            for (UsedStep step : {UsedStep::mic, UsedStep::camera})
                EXPECT_EQ(UsedSteps::guide(step, m).contains(permission), !m.macOS.isEmpty())
                    << what.toStdString() << " " << rawValue(step);
            // The diagnostics title equals the English text exactly when isMac holds, in either
            // language.
            EXPECT_EQ(UsedSteps::title(UsedStep::diagnostics, m) == QStringLiteral("Apple Diagnostics"),
                      m.isMac())
                << what.toStdString();
        }
    }
    // Every wording has its English.
    const auto wordings = [](const MachineInfo& m) {
        QStringList out = {UsedSteps::title(UsedStep::diagnostics, m)};
        for (UsedStep s : UsedSteps::allCases())
            out.append(UsedSteps::guide(s, m));
        return out;
    };
    for (const auto& c : cases) {
        const MachineInfo m = machineOf(c);
        Lang::setEn(false);
        const QStringList vietnamese = wordings(m);
        Lang::setEn(true);
        const QStringList english = wordings(m);
        // Index 0 is the diagnostics title, which on a Mac is the same in both languages, so it is
        // skipped here and checked below only for machines that are not Macs.
        for (qsizetype i = 1; i < english.size(); ++i)
            EXPECT_NE(english[i], vietnamese[i]) << c.model << " " << i;
        if (!m.isMac()) {
            EXPECT_NE(english[0], vietnamese[0]) << c.model;
        }
    }
    // Back to Vietnamese so later tests start from the same global language.
    Lang::setEn(false);
}
