/*
 * Drives UsedMacModel's automatic run against FakeMachine through ModelRig. runAuto starts the
 * lock, Bluetooth, USB and adapter, and capture readings, while Wi‑Fi is final within runAuto
 * itself. Only after the last reading lands does the model apply its rules to the step records.
 * Gates on the fake hold readings back so that tests can finish them in a chosen order, and
 * waitUntil polls for results from the background. Rules for info and battery wait for the first
 * scanned report given to setReport, and reset drops them.
 */
#include "used_mac_fakes.h"

#include "foundation/job.h"
#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

class UsedMacAutoRun : public ::testing::Test {
protected:
    // Releases every gate still closed so that a blocked job can finish, then waits up to ten
    // seconds for the shared pool, so no job is still running when the fixture's machine goes
    // away. The language is reset because some tests switch it.
    void TearDown() override
    {
        machine.releaseAll();
        Jobs::pool()->waitForDone(10000);
        Lang::setEn(false);
    }

    // A report from a finished scan: a known chip and a battery at 90 %.
    static HealthReport scanned()
    {
        // Starts from the placeholder and adds what the info and battery rules are judged on: a
        // chip, and a present battery of 4500 over 5000, which is 90%.
        HealthReport r = HealthReport::placeholder();
        r.machine.chip = QStringLiteral("Apple M2");
        r.battery = BatteryInfo{};
        r.battery.present = true;
        r.battery.designCapacity = 5000;
        r.battery.maxCapacity = 4500;
        return r;
    }

    FakeMachine machine;
};

} // namespace

// Every order in which the four gated readings finish must give the same records.
// std::next_permutation, starting from the sorted 0, 1, 2, 3, visits all 24 orders, and the final
// count confirms this.
TEST_F(UsedMacAutoRun, ReadingsMayFinishInAnyOrder)
{
    enum Part { lock, bluetooth, usb, capture };
    std::array<int, 4> order = {lock, bluetooth, usb, capture};
    int runs = 0;
    do {
        SCOPED_TRACE(QStringLiteral("order %1%2%3%4")
                         .arg(order[0])
                         .arg(order[1])
                         .arg(order[2])
                         .arg(order[3])
                         .toStdString());
        // A fresh fake and rig for each order, so the read counts and records start from zero.
        FakeMachine m;
        // Activation on makes the lock step fail, and the 96 W adapter and the 60 °C temperature
        // feed the adapter text and the thermal rule.
        m.lock = lockWith(TriState::yes, MDMVerdict::clean);
        m.usb = {QStringLiteral("Keyboard")};
        m.adapter = AdapterReading{true, 96};
        m.temperature = 60.0;
        // Holds the lock, Bluetooth and USB readings until their gates are released; capture waits
        // for answerCapture instead.
        m.closeGates();
        ModelRig rig(m);
        rig.model.setReport(scanned(), true);

        rig.model.runAuto();
        EXPECT_TRUE(rig.model.autoRunning());
        EXPECT_EQ(rig.model.bluetoothReading().state, BluetoothReading::State::pending);
        EXPECT_EQ(rig.model.wifiReading().state, WifiReading::State::on); // final within runAuto
        // A second call during a run starts nothing, which is why each read count after the loop
        // is one.
        rig.model.runAuto();                                              // one run at a time

        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(rig.model.records().isEmpty()); // no rule before the last reading
            switch (order[i]) {
            case lock:
                m.lockGate.release();
                EXPECT_TRUE(waitUntil([&] { return rig.model.lockAuto().has_value(); }));
                EXPECT_TRUE(rig.model.securityAuto());
                break;
            case bluetooth:
                m.bluetoothGate.release();
                EXPECT_TRUE(waitUntil(
                    [&] { return rig.model.bluetoothReading().state == BluetoothReading::State::on; }));
                break;
            case usb:
                m.usbGate.release();
                EXPECT_TRUE(waitUntil([&] { return rig.model.usbBaseline().has_value(); }));
                EXPECT_EQ(rig.model.adapter(), QStringLiteral("Đang nhận sạc · 96 W"));
                break;
            case capture:
                EXPECT_FALSE(rig.model.camPresent());
                // The answer arrives synchronously, so camera and microphone presence are checked
                // at once, without waitUntil.
                m.answerCapture();
                EXPECT_EQ(rig.model.camPresent(), true);
                EXPECT_EQ(rig.model.micPresent(), true);
                break;
            }
            // autoRunning stays true until the fourth reading lands, whichever reading that is.
            EXPECT_EQ(rig.model.autoRunning(), i < 3);
        }
        // The finished run is stamped with the fake's clock.
        EXPECT_EQ(rig.model.autoRanAt(), m.now);
        EXPECT_EQ(m.lockReads.load(), 1);
        EXPECT_EQ(m.bluetoothReads.load(), 1);
        EXPECT_EQ(m.usbReads.load(), 1);
        EXPECT_EQ(rig.model.rec(UsedStep::info).result, StepResult::pass);
        EXPECT_EQ(rig.model.rec(UsedStep::lock).result, StepResult::fail);
        EXPECT_EQ(rig.model.rec(UsedStep::battery).result, StepResult::pass);
        EXPECT_EQ(rig.model.rec(UsedStep::wireless).result, StepResult::pass);
        EXPECT_EQ(rig.model.rec(UsedStep::thermal).result, StepResult::pass);
        // Five steps are judged here: info, lock, battery, wireless and thermal.
        EXPECT_EQ(rig.model.doneCount(), 5);
        // Released and drained inside the loop because m is local and is destroyed at the end of
        // each pass.
        m.releaseAll();
        Jobs::pool()->waitForDone(10000);
        ++runs;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 24);
}

// corporateSigns counts as a trace of management, so the security read is asked with signs. The
// lock note then joins the MDM text and the security trace with a dot.
TEST_F(UsedMacAutoRun, TheReadingsReachTheLockAndSecurityModels)
{
    machine.lock = lockWith(TriState::no, MDMVerdict::corporateSigns);
    machine.security.sip = OnOff::partial;
    ModelRig rig(machine);
    std::optional<LockStatus> toLockModel;
    std::optional<SecurityStatus> toSecurityModel;
    // The callbacks must receive exactly the values the model keeps as lockAuto and securityAuto.
    rig.model.onLock = [&](const LockStatus& s) { toLockModel = s; };
    rig.model.onSecurity = [&](const SecurityStatus& s) { toSecurityModel = s; };

    rig.model.runAuto();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    EXPECT_TRUE(machine.securityAskedWithSigns); // corporate signs are traces of management
    EXPECT_EQ(toLockModel, rig.model.lockAuto());
    EXPECT_EQ(toSecurityModel, rig.model.securityAuto());
    EXPECT_EQ(rig.model.rec(UsedStep::lock).result, StepResult::fail);
    EXPECT_EQ(rig.model.rec(UsedStep::lock).shownNote(),
              QStringLiteral("MDM: có dấu hiệu máy doanh nghiệp · Có dấu hiệu máy đã bị can thiệp"));

    // Clean and unreadable readings are no traces.
    for (MDMVerdict v : {MDMVerdict::clean, MDMVerdict::unreadable}) {
        // Each rerun with a clean or unreadable verdict must not pass signs to the security read.
        machine.lock = lockWith(TriState::no, v);
        rig.model.runAuto();
        ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
        EXPECT_FALSE(machine.securityAskedWithSigns);
    }
    // Applying again never doubled the note.
    EXPECT_EQ(rig.model.rec(UsedStep::lock).shownNote(),
              QStringLiteral("MDM: có dấu hiệu máy doanh nghiệp · Có dấu hiệu máy đã bị can thiệp"));
}

// The activation-lock text of the report set last, during the run, wins over the one set before it
// and over the fake's unknown reading. "Enabled" becomes TriState::yes and fails the lock step.
TEST_F(UsedMacAutoRun, TheLockStepTakesTheActivationLockTextOfTheReportWhenApplied)
{
    machine.lock = lockWith(TriState::unknown, MDMVerdict::clean);
    machine.closeGates();
    ModelRig rig(machine);
    std::optional<LockStatus> toLockModel;
    rig.model.onLock = [&](const LockStatus& s) { toLockModel = s; };
    HealthReport before = scanned();
    before.machine.activationLock = QStringLiteral("Disabled");
    rig.model.setReport(before, true);

    rig.model.runAuto();
    // A scan finishes while the readings run.
    HealthReport after = scanned();
    after.machine.activationLock = QStringLiteral("Enabled");
    rig.model.setReport(after, true);
    // The report changes before the gates open, so the rule is applied to the newer report.
    machine.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));

    EXPECT_EQ(rig.model.rec(UsedStep::lock).result, StepResult::fail);
    ASSERT_TRUE(rig.model.lockAuto());
    EXPECT_EQ(rig.model.lockAuto()->activation, TriState::yes);
    EXPECT_EQ(rig.model.lockAuto()->activationRaw, QStringLiteral("Enabled"));
    EXPECT_EQ(toLockModel, rig.model.lockAuto());
}

TEST_F(UsedMacAutoRun, ReportRulesWaitForTheFirstScannedReport)
{
    ModelRig rig(machine);
    // With an unscanned placeholder, the info and battery rules are held back, while the others
    // apply when the readings finish.
    rig.model.setReport(HealthReport::placeholder(), false);
    rig.model.runAuto();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    // The placeholder has no chip and no battery: neither info nor battery is judged on it.
    EXPECT_EQ(rig.model.rec(UsedStep::info).result, StepResult::none);
    EXPECT_EQ(rig.model.rec(UsedStep::battery).result, StepResult::none);
    EXPECT_EQ(rig.model.rec(UsedStep::wireless).result, StepResult::pass); // the others apply now

    // A result set by hand before the scan survives: the held info rule does not replace it.
    rig.model.setRecord(UsedStep::info, {StepResult::fail, QStringLiteral("RAM ít hơn quảng cáo")});
    rig.model.setReport(scanned(), true);
    EXPECT_EQ(rig.model.rec(UsedStep::info).result, StepResult::fail); // still through autoSet
    EXPECT_EQ(rig.model.rec(UsedStep::battery).result, StepResult::pass);

    // Later reports apply nothing by themselves.
    HealthReport desktop = scanned();
    desktop.battery = BatteryInfo{};
    // A later scanned report does not rerun the held rules, so battery stays pass even though this
    // report has no battery.
    rig.model.setReport(desktop, true);
    EXPECT_EQ(rig.model.rec(UsedStep::battery).result, StepResult::pass);
    // Clearing the battery record and running again judges it at once on the scanned desktop
    // report, giving skip.
    rig.model.setRecord(UsedStep::battery, {});
    rig.model.runAuto();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    EXPECT_EQ(rig.model.rec(UsedStep::battery).result, StepResult::skip); // a scanned report: at once
}

TEST_F(UsedMacAutoRun, AStartOverDropsRulesStillWaitingForTheScan)
{
    ModelRig rig(machine);
    rig.model.runAuto(); // the model starts on the placeholder
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    // reset discards the held rules, so the scan arriving after it writes no record.
    rig.model.reset();
    rig.model.setReport(scanned(), true);
    EXPECT_TRUE(rig.model.records().isEmpty());
}

TEST_F(UsedMacAutoRun, TheUsbBaselineIsTheFirstReadingUntilReset)
{
    ModelRig rig(machine);
    // The first refreshPorts sets the baseline, even an empty one, and later reads, runAuto
    // included, leave it alone.
    rig.model.refreshPorts(); // nothing plugged in: an empty baseline, and it stays
    EXPECT_EQ(rig.model.usbBaseline(), QStringList());
    machine.usb = {QStringLiteral("Keyboard"), QStringLiteral("Keyboard")};
    rig.model.runAuto();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    EXPECT_EQ(rig.model.usbBaseline(), QStringList());
    // newUSB lists the current devices not in the baseline; with an empty baseline that is all of
    // them.
    EXPECT_EQ(rig.model.newUSB(), machine.usb);

    rig.model.reset();
    rig.model.refreshPorts();
    EXPECT_EQ(rig.model.usbBaseline(), machine.usb);
    machine.usb = {QStringLiteral("Disk"), QStringLiteral("Keyboard"), QStringLiteral("Keyboard"),
                   QStringLiteral("Keyboard")};
    machine.adapter = AdapterReading{true, {}};
    rig.model.refreshPorts();
    // Removal counts duplicates: the baseline holds two Keyboards, so of the three now present one
    // is new, next to Disk.
    EXPECT_EQ(rig.model.newUSB(), (QStringList{QStringLiteral("Disk"), QStringLiteral("Keyboard")}));
    // With no wattage read, the W figure is left out.
    EXPECT_EQ(rig.model.adapter(), QStringLiteral("Đang nhận sạc"));
}

// The model keeps readings rather than texts and builds each text when asked. A language switch
// during or after the run therefore changes the wording. Before any reading, both texts show a
// dash.
TEST_F(UsedMacAutoRun, WirelessReadingsStayFactsAcrossALanguageSwitch)
{
    ModelRig rig(machine);
    EXPECT_EQ(rig.model.wifi(), QStringLiteral("—"));
    EXPECT_EQ(rig.model.bluetooth(), QStringLiteral("—"));
    machine.bluetooth = BluetoothReading{BluetoothReading::State::on, 2};
    machine.closeGates();
    rig.model.runAuto();
    EXPECT_EQ(rig.model.bluetooth(), QStringLiteral("Đang đọc…"));
    Lang::setEn(true);
    EXPECT_EQ(rig.model.bluetooth(), QStringLiteral("Reading…"));
    machine.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !rig.model.autoRunning(); }));
    EXPECT_EQ(rig.model.wifi(), QStringLiteral("On (wlan0)"));
    EXPECT_EQ(rig.model.bluetooth(), QStringLiteral("On · 2 devices connected"));
    EXPECT_EQ(rig.model.rec(UsedStep::wireless).result, StepResult::pass);
    Lang::setEn(false);
    EXPECT_EQ(rig.model.wifi(), QStringLiteral("Đang bật (wlan0)"));
}

TEST_F(UsedMacAutoRun, TheWirelessStepReadsAgainWithoutJudging)
{
    ModelRig rig(machine);
    machine.bluetoothGate.closed = true;
    // Opening the wireless step reads Wi‑Fi synchronously, once, and Bluetooth in the background,
    // but sets no record.
    rig.model.go(UsedStep::wireless);
    EXPECT_EQ(machine.wifiReads.load(), 1);
    EXPECT_EQ(rig.model.wifiReading().state, WifiReading::State::on);
    EXPECT_EQ(rig.model.bluetoothReading().state, BluetoothReading::State::pending);
    machine.bluetoothGate.release();
    EXPECT_TRUE(waitUntil([&] { return rig.model.bluetoothReading().state == BluetoothReading::State::on; }));
    EXPECT_TRUE(rig.model.records().isEmpty());
}

// Uses the system readers aimed at a root that does not exist, with Bluetooth and capture
// replaced. Whatever cannot be read must leave results at none and explain itself through notes.
TEST_F(UsedMacAutoRun, WhatThisSystemCannotReadGivesNotesNotResults)
{
    // The readers of this system: no lock result, the unreadable MDM note, no security traces; no
    // temperature, no Wi‑Fi card, Bluetooth unreadable.
    UsedMacReaders r = UsedMacReaders::system(QStringLiteral("/nonexistent-root"));
    r.bluetooth = [] { return BluetoothReading{BluetoothReading::State::unreadable, 0}; };
    // The capture callback answers at once with an empty presence, so the camera shows false.
    r.capture = [](QObject*, const std::function<void(CapturePresence)>& done) { done({}); };
    UsedMacModel model(r);
    model.setReport(scanned(), true);
    model.runAuto();
    ASSERT_TRUE(waitUntil([&] { return !model.autoRunning(); }));
    EXPECT_EQ(model.rec(UsedStep::lock).result, StepResult::none);
    EXPECT_EQ(model.rec(UsedStep::lock).shownNote(), QStringLiteral("MDM: không đọc được"));
    EXPECT_EQ(model.rec(UsedStep::wireless).result, StepResult::none);
    EXPECT_EQ(model.rec(UsedStep::thermal).result, StepResult::none);
    EXPECT_EQ(model.wifiReading().state, WifiReading::State::noCard);
    EXPECT_EQ(model.usbNow(), QStringList());
    EXPECT_EQ(model.adapter(),
              QStringLiteral("Không thấy bộ sạc (máy để bàn không dùng sạc, hoặc chưa cắm)."));
    EXPECT_EQ(model.camPresent(), false);
    ASSERT_TRUE(model.securityAuto().has_value());
    EXPECT_EQ(model.securityAuto()->sip, OnOff::unknown);
    EXPECT_EQ(model.securityAuto()->gatekeeper, OnOff::unknown);
    EXPECT_FALSE(model.securityAuto()->mdmSigns);
    EXPECT_FALSE(model.securityAuto()->mdmRead); // the lock verdict was unreadable
    // With nothing read, the security level is nullopt rather than a verdict.
    EXPECT_EQ(model.securityAuto()->level(), std::nullopt);
}
