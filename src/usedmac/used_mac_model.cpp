/*
 * Holds the used-Mac inspection's state: the step records, the current step or pane, and the
 * readings behind the automatic and hands-on checks. Each change is published through changed.
 * Going to another step leaves the old one before entering the new. Leaving removes input filters,
 * the ports timer and any tone, microphone or camera test; entering installs what the new step
 * needs. runAuto starts the lock with security, Bluetooth, USB with adapter and capture readings.
 * Once partDone has seen all four, applyAuto folds them into the records, holding back the report
 * rules until setReport brings a scanned report.
 */
#include "usedmac/used_mac_model.h"

#include "foundation/lang.h"
#include "security/lock_reader.h"
#include "usedmac/hands_on_tests.h"
#include "usedmac/key_map.h"
#include "usedmac/step_filters.h"
#include "usedmac/step_tests.h"
#include "usedmac/usb_probe.h"

#include <QPointer>
#include <QTimer>

#include <utility>

UsedMacModel::UsedMacModel(QObject* parent) : UsedMacModel(UsedMacReaders::system(), parent) {}

UsedMacModel::UsedMacModel(UsedMacReaders readers, QObject* parent)
    : Observable(parent), readers_(std::move(readers)), report_(HealthReport::placeholder())
{
    // Opens nothing until the user starts a test.
    handsOn_ = new HandsOnTests(*this, HandsOnDevices::system());
}

// Teardown releases the members without stopping anything.
UsedMacModel::~UsedMacModel() = default;

const QSet<quint16>& UsedMacModel::alnumCodes()
{
    static const QSet<quint16> codes = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13,
        14, 15, 16, 17, 31, 32, 34, 35, 37, 38, 40, 45, 46, // letters
        18, 19, 20, 21, 22, 23, 25, 26, 28, 29,             // digits
    };
    return codes;
}

template <typename T> bool UsedMacModel::assign(T& field, T value)
{
    // Equal values change nothing, so the setters publish changed only on a real change and
    // repeated sets stay silent.
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

template <typename T> void UsedMacModel::publish(T& field, T value)
{
    if (assign(field, std::move(value)))
        Q_EMIT changed();
}

UsedPane UsedMacModel::pane() const
{
    // The summary wins over the start pane, and step_ keeps the last step under both.
    if (showSummary_)
        return UsedPane::summary;
    return showStart_ ? UsedPane::start : UsedPane::step;
}

// --- Setters of the views

void UsedMacModel::setRecords(StepRecords records)
{
    publish(records_, std::move(records));
}

void UsedMacModel::setRecord(UsedStep step, const StepRecord& record)
{
    // Replaces the step's whole record on a copy, so setRecords publishes once, and only if the
    // map differs.
    StepRecords records = records_;
    records.insert(rawValue(step), record);
    setRecords(std::move(records));
}

void UsedMacModel::setResult(UsedStep step, StepResult result)
{
    // Starts from the step's current record, so the user's note and the checks' notes are kept.
    StepRecord record = rec(step);
    record.result = result;
    setRecord(step, record);
}

void UsedMacModel::setShowSummary(bool value)
{
    publish(showSummary_, value);
}
void UsedMacModel::setFullSerialInSheet(bool value)
{
    publish(fullSerialInSheet_, value);
}
void UsedMacModel::setKeysSeen(QSet<quint16> value)
{
    publish(keysSeen_, std::move(value));
}
void UsedMacModel::setDeadKeys(QSet<quint16> value)
{
    publish(deadKeys_, std::move(value));
}
void UsedMacModel::setSelKey(std::optional<quint16> value)
{
    publish(selKey_, value);
}
void UsedMacModel::setTp(QSet<QString> value)
{
    publish(tp_, std::move(value));
}
void UsedMacModel::setCamFrames(bool value)
{
    publish(camFrames_, value);
}
void UsedMacModel::setMicLevel(float value)
{
    publish(micLevel_, value);
}
void UsedMacModel::setCamOn(bool value)
{
    publish(camOn_, value);
}
void UsedMacModel::setMicRunning(bool value)
{
    publish(micRunning_, value);
}

void UsedMacModel::setMsg(const QString& msg)
{
    publish(msg_, msg);
}
void UsedMacModel::setMicState(const QString& state)
{
    publish(micState_, state);
}
void UsedMacModel::setCamState(const QString& state)
{
    publish(camState_, state);
}

// --- Records

StepRecord UsedMacModel::rec(UsedStep step) const
{
    return AutoRules::rec(records_, step);
}

void UsedMacModel::setNote(UsedStep step, const QString& note)
{
    StepRecords records = records_;
    AutoRules::setNote(records, step, note);
    setRecords(std::move(records));
}

int UsedMacModel::countOf(StepResult result) const
{
    int n = 0;
    // Only records that are present are counted. With 5 records, one of them holding only a note,
    // doneCount is 4; steps with no record count nowhere.
    for (const StepRecord& r : records_)
        n += r.result == result ? 1 : 0;
    return n;
}

int UsedMacModel::doneCount() const
{
    return static_cast<int>(records_.size()) - countOf(StepResult::none);
}
int UsedMacModel::passCount() const
{
    return countOf(StepResult::pass);
}
int UsedMacModel::failCount() const
{
    return countOf(StepResult::fail);
}
int UsedMacModel::skipCount() const
{
    return countOf(StepResult::skip);
}

// --- Navigation

void UsedMacModel::go(UsedStep target)
{
    // The old step's filters, timer and tests stop before step_ changes; changed goes out before
    // enter starts the new step's readings.
    leave(step_);
    step_ = target;
    showSummary_ = false;
    showStart_ = false;
    Q_EMIT changed();
    enter(target);
}

void UsedMacModel::next()
{
    // Steps advance by raw value plus one. body ends the walk, so next leaves it and shows the
    // summary while step_ stays body.
    if (step_ != UsedStep::body) {
        go(static_cast<UsedStep>(rawValue(step_) + 1));
        return;
    }
    leave(step_);
    setShowSummary(true);
}

void UsedMacModel::back()
{
    if (showSummary_) {
        setShowSummary(false);
        // next left the step when it opened the summary, so going back enters it again, restarting
        // its filters or ports timer.
        enter(step_);
    } else if (step_ == UsedStep::info) {
        openStart();
    } else {
        go(static_cast<UsedStep>(rawValue(step_) - 1));
    }
}

void UsedMacModel::openStart()
{
    leave(step_);
    showSummary_ = false;
    showStart_ = true;
    Q_EMIT changed();
}

void UsedMacModel::reset()
{
    // Fields are cleared directly rather than through the setters, so one changed covers the whole
    // reset. With usbBaseline_ cleared, the next USB reading becomes the baseline.
    leave(step_);
    records_.clear();
    keysSeen_.clear();
    deadKeys_.clear();
    selKey_.reset();
    tp_.clear();
    usbBaseline_.reset();
    step_ = UsedStep::info;
    showSummary_ = false;
    showStart_ = true;
    camFrames_ = false;
    // Results of an earlier run are gone with the records; only a new run sets them again.
    reportRulesWaiting_ = false;
    Q_EMIT changed();
}

void UsedMacModel::enter(UsedStep step)
{
    switch (step) {
    case UsedStep::keyboard:
    case UsedStep::trackpad:
        // Without filters no monitors are installed; each install returns a token that leave
        // removes later.
        if (filters_)
            monitors_.append(filters_->install(step, this));
        break;
    case UsedStep::ports:
        refreshPorts();
        // Ports reads at once, then every two seconds until the step is left.
        setTimer(std::chrono::milliseconds(2000), [this] { refreshPorts(); });
        break;
    case UsedStep::wireless:
        refreshWireless();
        break;
    default:
        break;
    }
}

void UsedMacModel::leave(UsedStep step)
{
    Q_UNUSED(step);
    // Taking the tokens empties monitors_ whether or not filters_ is there to remove them.
    const QList<int> tokens = std::exchange(monitors_, {});
    if (filters_) {
        for (int token : tokens)
            filters_->remove(token);
    }
    clearTimer();
    // An injected tests_ takes the place of the model's own hands-on tests.
    StepTests* tests = tests_ ? tests_.get() : handsOn_;
    tests->stopTone();
    tests->stopMic();
    tests->stopCamera();
    setCamOn(false);
}

void UsedMacModel::setTimer(std::chrono::milliseconds interval, std::function<void()> tick)
{
    clearTimer();
    timer_ = new QTimer(this);
    timer_->setInterval(interval);
    // The timer belongs to the model, so a tick never outlives it.
    connect(timer_, &QTimer::timeout, this, std::move(tick));
    timer_->start();
}

void UsedMacModel::clearTimer()
{
    if (!timer_)
        return;
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
}

bool UsedMacModel::timerActive() const
{
    return timer_ && timer_->isActive();
}

void UsedMacModel::setTemperatureSource(std::function<std::optional<double>()> temperature)
{
    readers_.temperature = std::move(temperature);
}

// --- Automatic checks

void UsedMacModel::setReport(const HealthReport& report, bool scanned)
{
    report_ = report;
    // Once a scanned report has arrived the flag stays set, so a later unscanned report does not
    // hold the report rules back again.
    reportScanned_ = reportScanned_ || scanned;
    if (reportScanned_ && reportRulesWaiting_) {
        reportRulesWaiting_ = false;
        applyReportRules();
    }
}

void UsedMacModel::runAuto()
{
    if (autoRunning_)
        return;
    autoRunning_ = true;
    lockAuto_.reset();
    camPresent_.reset();
    micPresent_.reset();
    // Readings go back to pending and no part is marked done, so the views show the run from its
    // start.
    wifi_ = WifiReading{WifiReading::State::pending, {}};
    bluetooth_ = BluetoothReading{BluetoothReading::State::pending, 0};
    partsDone_ = {};
    Q_EMIT changed();

    // Lock, then security with what the lock reading found.
    lockJob_.start(
        [lock = readers_.lock, security = readers_.security, home = readers_.home,
         activation = report_.machine.activationLock](JobControl&) {
            // The security reading is told whether the lock status shows management, and its MDM
            // verdict comes from the lock status.
            const LockStatus l = lock(activation);
            SecurityStatus s = security(showsManagement(l), home);
            s.mdmRead = mdmVerdictRead(l);
            return std::pair<LockStatus, SecurityStatus>(l, s);
        },
        [this](const std::pair<LockStatus, SecurityStatus>& r) {
            lockAuto_ = r.first;
            securityAuto_ = r.second;
            Q_EMIT changed();
            if (onLock)
                onLock(r.first);
            if (onSecurity)
                onSecurity(r.second);
            partDone(lockPart);
        });

    bluetoothJob_.start([read = readers_.bluetooth](JobControl&) { return read(); },
                        [this](const BluetoothReading& r) {
                            bluetooth_ = r;
                            Q_EMIT changed();
                            partDone(bluetoothPart);
                        });

    usbJob_.start(
        [usb = readers_.usb, adapter = readers_.adapter](JobControl&) { return std::pair(usb(), adapter()); },
        [this](const std::pair<QStringList, AdapterReading>& r) {
            usbNow_ = r.first;
            // The first USB reading, here or in refreshPorts, becomes the baseline until reset
            // clears it.
            if (!usbBaseline_)
                usbBaseline_ = r.first;
            adapter_ = r.second;
            Q_EMIT changed();
            partDone(usbPart);
        });

    // QPointer turns null when the model is destroyed, so a capture result that arrives late is
    // dropped.
    readers_.capture(this, [self = QPointer<UsedMacModel>(this)](CapturePresence p) {
        if (!self)
            return;
        self->camPresent_ = p.camera;
        self->micPresent_ = p.microphone;
        Q_EMIT self->changed();
        self->partDone(capturePart);
    });

    // Wi-Fi is read at once and is not one of the parts partDone waits for.
    wifi_ = readers_.wifi();
    Q_EMIT changed();
}

void UsedMacModel::partDone(Part part)
{
    // A part reported outside a run, or reported twice, is ignored, so applyAuto runs once per
    // run.
    if (!autoRunning_ || partsDone_[part])
        return;
    partsDone_[part] = true;
    for (bool done : partsDone_) {
        if (!done)
            return;
    }
    autoRunning_ = false;
    autoRanAt_ = readers_.now();
    Q_EMIT changed();
    applyAuto();
}

void UsedMacModel::applyAuto()
{
    // A scan may have finished while the readings ran: the Activation Lock text is the report's now.
    if (lockAuto_ && lockAuto_->activationRaw != report_.machine.activationLock) {
        // The worker read the activation text when the run started. If the report's text has
        // changed since, it is parsed again and onLock hears the new status.
        lockAuto_->activationRaw = report_.machine.activationLock;
        lockAuto_->activation = LockReader::parseActivation(lockAuto_->activationRaw);
        if (onLock)
            onLock(*lockAuto_);
    }
    // All rules apply to one copy, so the views get a single change.
    StepRecords records = records_;
    if (lockAuto_)
        AutoRules::lock(records, *lockAuto_);
    if (securityAuto_)
        AutoRules::security(records, *securityAuto_);
    AutoRules::wireless(records, wifi_, bluetooth_);
    AutoRules::thermal(records, readers_.temperature ? readers_.temperature() : std::nullopt);
    setRecords(std::move(records));
    // Before a scanned report, the rules that read it wait; setReport runs them when one arrives.
    if (reportScanned_)
        applyReportRules();
    else
        reportRulesWaiting_ = true;
}

// The rules that read the report: never on the launch placeholder, which knows no chip and no
// battery and would skip the battery step for good.
void UsedMacModel::applyReportRules()
{
    StepRecords records = records_;
    AutoRules::info(records, report_.machine);
    AutoRules::battery(records, report_.battery);
    setRecords(std::move(records));
}

void UsedMacModel::autoSet(UsedStep step, StepResult result)
{
    StepRecords records = records_;
    AutoRules::autoSet(records, step, result);
    setRecords(std::move(records));
}

void UsedMacModel::refreshPorts()
{
    QStringList usb = readers_.usb();
    bool changedAny = false;
    if (!usbBaseline_) {
        usbBaseline_ = usb;
        changedAny = true;
    }
    changedAny |= assign(usbNow_, std::move(usb));
    changedAny |= assign(adapter_, std::optional<AdapterReading>(readers_.adapter()));
    if (changedAny)
        Q_EMIT changed();
}

void UsedMacModel::refreshWireless()
{
    wifi_ = readers_.wifi();
    // Bluetooth shows pending until the job answers, and the answer is published only if it
    // differs.
    bluetooth_ = BluetoothReading{BluetoothReading::State::pending, 0};
    Q_EMIT changed();
    wirelessJob_.start([read = readers_.bluetooth](JobControl&) { return read(); },
                       [this](const BluetoothReading& r) {
                           if (assign(bluetooth_, r))
                               Q_EMIT changed();
                       });
}

QStringList UsedMacModel::newUSB() const
{
    // Without a baseline every current device counts as new.
    return UsbProbe::newDevices(usbBaseline_.value_or(QStringList()), usbNow_);
}

// --- Keyboard and trackpad

void UsedMacModel::recordKey(quint16 code)
{
    if (!keysSeen_.contains(code)) {
        keysSeen_.insert(code);
        Q_EMIT changed();
    }
    // Checked on every key, repeated keys included: once all alphanumeric keys have been seen and
    // none is marked dead, autoSet is asked for a pass.
    if (KeyMap::allAlnumSeen(keysSeen_) && deadKeys_.isEmpty())
        autoSet(UsedStep::keyboard, StepResult::pass);
}

void UsedMacModel::markDead()
{
    if (!selKey_)
        return;
    const quint16 key = *selKey_;
    deadKeys_.insert(key);
    // Dropping the key from those seen, together with the non-empty dead set, keeps recordKey from
    // passing the keyboard afterwards.
    keysSeen_.remove(key);
    selKey_.reset();
    // The list of dead keys is the checks' note, beside the user's words.
    StepRecord record = rec(UsedStep::keyboard);
    record.result = StepResult::fail;
    // Replaces any earlier checks' notes. The lambda captures copies of the dead keys and the
    // machine, and builds the text in the language in use each time it is read.
    record.added = {ShownText([dead = deadKeys_, machine = report_.machine] {
        return L("Phím liệt: %@", KeyMap::deadLabels(dead, machine).join(QStringLiteral(", ")));
    })};
    records_.insert(rawValue(UsedStep::keyboard), record);
    Q_EMIT changed();
}

void UsedMacModel::recordTrackpad(const QString& action)
{
    if (!action.isEmpty() && !tp_.contains(action)) {
        tp_.insert(action);
        Q_EMIT changed();
    }
    static const QStringList required = {QStringLiteral("click"), QStringLiteral("double"),
                                         QStringLiteral("right"), QStringLiteral("scroll")};
    // Asks autoSet for a pass once click, double, right and scroll have all been seen; other
    // actions are kept but not required.
    for (const QString& r : required) {
        if (!tp_.contains(r))
            return;
    }
    autoSet(UsedStep::trackpad, StepResult::pass);
}
