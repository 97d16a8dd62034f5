#pragma once

#include "foundation/job.h"
#include "security/lock_reader.h"
#include "test_support.h"
#include "usedmac/step_filters.h"
#include "usedmac/step_tests.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/used_mac_readers.h"

#include <QSemaphore>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// A lock reading with the given Activation Lock state and the least evidence for the verdict.
inline LockStatus lockWith(TriState activation, MDMVerdict verdict, std::optional<QString> org = {})
{
    LockStatus s;
    s.activation = activation;
    switch (verdict) {
    case MDMVerdict::managed:
        s.mdm = TriState::yes;
        break;
    case MDMVerdict::bypassed:
        s.sig.recordFound = true;
        s.sig.hostsBlocked = {QStringLiteral("deviceenrollment.apple.com")};
        break;
    case MDMVerdict::corporateSigns:
        s.sig.recordFound = true;
        break;
    case MDMVerdict::enrollmentBlocked:
        s.sig.hostsBlocked = {QStringLiteral("deviceenrollment.apple.com")};
        break;
    case MDMVerdict::clean:
        s.dep = TriState::no;
        s.mdm = TriState::no;
        s.sig.configRead = true;
        s.sig.hostsRead = true;
        s.sig.launchctlRead = true;
        break;
    case MDMVerdict::unreadable:
        break;
    }
    s.sig.org = std::move(org);
    return s;
}

// Event filters that only count.
class CountingFilters final : public StepFilters {
public:
    int install(UsedStep step, UsedMacModel*) override
    {
        ++installs;
        steps.append(step);
        live.insert(next);
        return next++;
    }
    void remove(int token) override
    {
        ++removes;
        live.remove(token);
    }

    int installs = 0;
    int removes = 0;
    QSet<int> live;
    QList<UsedStep> steps;

private:
    int next = 1;
};

// Hands-on tests that only count their stops.
class CountingTests final : public StepTests {
public:
    void stopTone() override { ++tone; }
    void stopMic() override { ++mic; }
    void stopCamera() override { ++camera; }

    int tone = 0;
    int mic = 0;
    int camera = 0;
};

// A machine made of values the test sets. The blocking readings wait at their gate while it is
// closed; the capture reading answers only when the test calls answerCapture (or at once when
// captureAtOnce is set). Change the values only while no reading runs.
struct FakeMachine {
    struct Gate {
        std::atomic<bool> closed{false};
        QSemaphore open;
        void pass()
        {
            if (closed)
                open.acquire();
        }
        void release() { open.release(1000); }
    };

    FakeMachine() = default;
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;
    // Readings a model started (the wireless step reads on entering) run on the pool and read this
    // machine: they end before it goes.
    ~FakeMachine()
    {
        releaseAll();
        Jobs::pool()->waitForDone(10000);
    }

    LockStatus lock;
    SecurityStatus security;
    BluetoothReading bluetooth{BluetoothReading::State::on, 0};
    QStringList usb;
    AdapterReading adapter;
    WifiReading wifi{WifiReading::State::on, QStringLiteral("wlan0")};
    CapturePresence capture{true, true};
    bool captureAtOnce = true;
    std::optional<double> temperature;
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(10, 30));

    Gate lockGate;
    Gate bluetoothGate;
    Gate usbGate;
    std::atomic<int> lockReads{0};
    std::atomic<int> bluetoothReads{0};
    std::atomic<int> usbReads{0};
    std::atomic<int> wifiReads{0};
    std::atomic<bool> securityAskedWithSigns{false};
    std::function<void(CapturePresence)> pendingCapture;

    void closeGates()
    {
        lockGate.closed = bluetoothGate.closed = usbGate.closed = true;
        captureAtOnce = false;
    }
    void releaseAll()
    {
        lockGate.release();
        bluetoothGate.release();
        usbGate.release();
        answerCapture();
    }
    void answerCapture()
    {
        if (auto done = std::exchange(pendingCapture, {}))
            done(capture);
    }

    UsedMacReaders readers()
    {
        UsedMacReaders r;
        // Like the real reader, the Activation Lock state comes from the text handed in, when there is one.
        r.lock = [this](const std::optional<QString>& activationRaw) {
            ++lockReads;
            lockGate.pass();
            LockStatus s = lock;
            if (activationRaw) {
                s.activationRaw = activationRaw;
                s.activation = LockReader::parseActivation(activationRaw);
            }
            return s;
        };
        r.security = [this](bool mdmSigns, const QString&) {
            securityAskedWithSigns = mdmSigns;
            SecurityStatus s = security;
            s.mdmSigns = mdmSigns;
            return s;
        };
        r.bluetooth = [this] {
            ++bluetoothReads;
            bluetoothGate.pass();
            return bluetooth;
        };
        r.usb = [this] {
            ++usbReads;
            usbGate.pass();
            return usb;
        };
        r.adapter = [this] { return adapter; };
        r.wifi = [this] {
            ++wifiReads;
            return wifi;
        };
        r.capture = [this](QObject*, std::function<void(CapturePresence)> done) {
            if (captureAtOnce)
                done(capture);
            else
                pendingCapture = std::move(done);
        };
        r.temperature = [this] { return temperature; };
        r.now = [this] { return now; };
        r.home = QStringLiteral("/home/buyer");
        return r;
    }
};

// A model on a fake machine with counting filters and tests.
struct ModelRig {
    explicit ModelRig(FakeMachine& machine)
        : filters(std::make_shared<CountingFilters>()), tests(std::make_shared<CountingTests>()),
          model(machine.readers())
    {
        model.setFilters(filters);
        model.setTests(tests);
    }

    std::shared_ptr<CountingFilters> filters;
    std::shared_ptr<CountingTests> tests;
    UsedMacModel model;
};
