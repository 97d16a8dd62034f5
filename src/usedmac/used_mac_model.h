#pragma once

#include "foundation/job.h"
#include "foundation/observable.h"
#include "health/health_report.h"
#include "security/lock_status.h"
#include "security/security_status.h"
#include "usedmac/auto_rules.h"
#include "usedmac/color_test_window.h"
#include "usedmac/power_probe.h"
#include "usedmac/step_record.h"
#include "usedmac/used_mac_readers.h"
#include "usedmac/used_step.h"
#include "usedmac/wireless_reading.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class HandsOnTests;
class QTimer;
class StepFilters;
class StepTests;

// What the inspection screen shows: the summary wins over the start screen, which wins over the
// step card.
enum class UsedPane { start, step, summary };

// The used-Mac inspection, one per process, owned by the application state: the current step, the
// result and note of every step, the hands-on tests' state and the automatic readings. In memory
// only. Main thread only; every published change emits changed().
class UsedMacModel final : public Observable {
    Q_OBJECT
public:
    explicit UsedMacModel(QObject* parent = nullptr); // reads the running machine
    explicit UsedMacModel(UsedMacReaders readers, QObject* parent = nullptr);
    ~UsedMacModel() override;

    // The virtual key codes of the 36 letter and digit keys that the keyboard step requires.
    static const QSet<quint16>& alnumCodes();

    // --- Published
    UsedStep step() const { return step_; }
    const StepRecords& records() const { return records_; }
    bool showSummary() const { return showSummary_; }
    bool showStart() const { return showStart_; }
    UsedPane pane() const;
    bool fullSerialInSheet() const { return fullSerialInSheet_; }
    const QString& msg() const { return msg_; }
    const QSet<quint16>& keysSeen() const { return keysSeen_; }
    const QSet<quint16>& deadKeys() const { return deadKeys_; }
    std::optional<quint16> selKey() const { return selKey_; }
    const QSet<QString>& tp() const { return tp_; }
    bool autoRunning() const { return autoRunning_; }
    const std::optional<QDateTime>& autoRanAt() const { return autoRanAt_; }
    const std::optional<LockStatus>& lockAuto() const { return lockAuto_; }
    const std::optional<SecurityStatus>& securityAuto() const { return securityAuto_; }
    std::optional<bool> camPresent() const { return camPresent_; }
    std::optional<bool> micPresent() const { return micPresent_; }
    bool camFrames() const { return camFrames_; }
    const std::optional<QStringList>& usbBaseline() const { return usbBaseline_; }
    const QStringList& usbNow() const { return usbNow_; }
    float micLevel() const { return micLevel_; }
    const QString& micState() const { return micState_; }
    const QString& camState() const { return camState_; }
    bool camOn() const { return camOn_; }
    // The microphone test runs (its engine exists).
    bool micRunning() const { return micRunning_; }
    // The readings as facts, and their texts in the language of the moment.
    const std::optional<AdapterReading>& adapterReading() const { return adapter_; }
    QString adapter() const { return adapter_ ? adapter_->text() : QString(); } // empty before a reading
    const WifiReading& wifiReading() const { return wifi_; }
    QString wifi() const { return wifi_.text(); }
    const BluetoothReading& bluetoothReading() const { return bluetooth_; }
    QString bluetooth() const { return bluetooth_.text(); }

    // What the views set directly: a step's record or its result (the result buttons replace any
    // result, keeping the notes), the flags and the hands-on tests' state.
    void setRecord(UsedStep step, const StepRecord& record);
    void setResult(UsedStep step, StepResult result);
    void setShowSummary(bool show);
    void setFullSerialInSheet(bool full);
    void setMsg(const QString& msg);
    void setKeysSeen(QSet<quint16> keys);
    void setDeadKeys(QSet<quint16> keys);
    void setSelKey(std::optional<quint16> key);
    void setTp(QSet<QString> actions);
    void setCamFrames(bool frames);
    void setMicLevel(float level);
    void setMicState(const QString& state);
    void setCamState(const QString& state);
    void setCamOn(bool on);
    void setMicRunning(bool running);

    // --- Records
    // The step's record; result none and no notes when it has none.
    StepRecord rec(UsedStep step) const;
    // The user's words for the step (the note field's text).
    QString note(UsedStep step) const { return rec(step).note; }
    // Stores the user's note under the step's result, creating the record (result none) if need be.
    void setNote(UsedStep step, const QString& note);
    int doneCount() const;
    int passCount() const;
    int failCount() const;
    int skipCount() const;

    // --- Navigation
    void go(UsedStep target);
    void next();
    void back();
    void openStart();
    void reset();
    // Starts what the step needs while shown: its event filter, the ports timer, a wireless read.
    void enter(UsedStep step);
    // Stops everything any step may have started, whichever step is given.
    void leave(UsedStep step);

    // --- Automatic checks
    // The application state's current report, and whether it comes from a scan (the launch
    // placeholder does not). Rules that read the report wait for a scanned one.
    void setReport(const HealthReport& report, bool scanned);
    // Starts one run unless one is running; its readings arrive on the main thread, and the rules
    // are applied when the last has arrived.
    void runAuto();
    // The rules over the current readings: those that read the report only once it is scanned.
    void applyAuto();
    // Stores result only while the step has none.
    void autoSet(UsedStep step, StepResult result);
    // USB devices and the power adapter, now.
    void refreshPorts();
    // Wi‑Fi now, Bluetooth in the background; no rule is applied.
    void refreshWireless();
    // Devices plugged in since the baseline, in the order of usbNow.
    QStringList newUSB() const;

    // --- Keyboard and trackpad
    // A key arrived in the keyboard step: it is seen, and the step passes once every letter and
    // digit key has arrived while no key is dead.
    void recordKey(quint16 code);
    // Marks the selected key dead: the step fails and the checks' note lists the dead keys.
    void markDead();
    // A trackpad action arrived (empty: none); the step passes once click, double, right and
    // scroll have all been seen.
    void recordTrackpad(const QString& action);

    // --- Hands-on tests
    // The microphone, camera and speaker tests (what leave stops unless tests are set).
    HandsOnTests& handsOn() { return *handsOn_; }
    // The colour test window while one is open; its callers close it when the user leaves.
    ColorTestWindow& colorTestWindow() { return colorTest_; }

    // --- Plain members
    // Hands each automatic reading on: the security reading to the security model, the lock
    // reading to the lock model. Set once by the application state.
    std::function<void(const SecurityStatus&)> onSecurity;
    std::function<void(const LockStatus&)> onLock;
    void setFilters(std::shared_ptr<StepFilters> filters) { filters_ = std::move(filters); }
    void setTests(std::shared_ptr<StepTests> tests) { tests_ = std::move(tests); }
    void setTemperatureSource(std::function<std::optional<double>()> temperature);
    // Tokens of the installed event filters.
    const QList<int>& monitors() const { return monitors_; }
    // The one timer slot, shared by the ports refresh and the microphone meter: setting it replaces
    // whichever runs.
    void setTimer(std::chrono::milliseconds interval, std::function<void()> tick);
    void clearTimer();
    bool timerActive() const;

private:
    enum Part { lockPart, bluetoothPart, usbPart, capturePart, partCount };

    void partDone(Part part);
    void applyReportRules();
    void setRecords(StepRecords records);
    template <typename T> bool assign(T& field, T value);
    template <typename T> void publish(T& field, T value);
    int countOf(StepResult result) const;

    UsedMacReaders readers_;
    std::shared_ptr<StepFilters> filters_;
    std::shared_ptr<StepTests> tests_;
    HandsOnTests* handsOn_ = nullptr;
    ColorTestWindow colorTest_;
    QList<int> monitors_;
    QTimer* timer_ = nullptr;

    HealthReport report_;
    bool reportScanned_ = false;
    bool reportRulesWaiting_ = false;
    std::array<bool, partCount> partsDone_{};

    UsedStep step_ = UsedStep::info;
    StepRecords records_;
    bool showSummary_ = false;
    bool fullSerialInSheet_ = false;
    QString msg_;
    QSet<quint16> keysSeen_;
    QSet<quint16> deadKeys_;
    std::optional<quint16> selKey_;
    bool showStart_ = true;
    bool autoRunning_ = false;
    std::optional<QDateTime> autoRanAt_;
    std::optional<LockStatus> lockAuto_;
    std::optional<SecurityStatus> securityAuto_;
    std::optional<bool> camPresent_;
    std::optional<bool> micPresent_;
    bool camFrames_ = false;
    QSet<QString> tp_;
    std::optional<QStringList> usbBaseline_;
    QStringList usbNow_;
    std::optional<AdapterReading> adapter_;
    float micLevel_ = 0;
    QString micState_;
    QString camState_;
    bool camOn_ = false;
    bool micRunning_ = false;
    WifiReading wifi_;
    BluetoothReading bluetooth_;

    // The automatic run's readings, and the wireless refresh's own Bluetooth reading.
    Job<std::pair<LockStatus, SecurityStatus>> lockJob_{this};
    Job<BluetoothReading> bluetoothJob_{this};
    Job<std::pair<QStringList, AdapterReading>> usbJob_{this};
    Job<BluetoothReading> wirelessJob_{this};
};
