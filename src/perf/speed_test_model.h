#pragma once

#include "foundation/cancel_flag.h"
#include "foundation/job.h"
#include "foundation/observable.h"
#include "foundation/shown_text.h"
#include "perf/perf_store.h"
#include "perf/speed_engine.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QTimer;
class UserDefaults;

// The SSD speed test as the screens see it: whether a test may start, its progress, the last
// result and the last refusal or failure. The application state owns the program's one; main
// thread only. A test runs on a thread of its own; its reports and result arrive here in the
// order they were made.
class SpeedTestModel final : public Observable {
    Q_OBJECT
public:
    using Run =
        std::function<SpeedResult(int sizeGB, const QString& dir, std::optional<std::int64_t> freeOverride,
                                  const CancelFlagPtr& cancel, const SpeedEngine::Progress& progress)>;
    // What the model uses of the world: the program's by default, fakes in tests.
    struct Env {
        Run run;                        // the engine, called on the test's thread
        std::function<double()> uptime; // a clock that never goes back, seconds
        std::function<QDateTime()> now; // the records' dates
        UserDefaults* store = nullptr;  // the history
        QString dir;                    // where the test file goes
    };
    // The program's engines and clocks, with store as the history.
    static Env programEnv(UserDefaults& store);

    // A successful test is followed by this pause before the next one, seconds.
    static constexpr double kCooldown = 120;

    explicit SpeedTestModel(Env env, QObject* parent = nullptr);
    ~SpeedTestModel() override;

    // Published.
    int sizeGB() const { return sizeGB_; } // 2 at first; the screen offers 1, 2 and 5
    void setSizeGB(int gib);               // below 1 is ignored
    bool running() const { return running_; }
    const SpeedProgress& prog() const { return prog_; } // phase 0 when idle
    const std::optional<PerfRecord>& last() const { return last_; }
    // Empty when there is nothing to say; the pause's refusal goes once the pause is over.
    QString message() const { return message_.text(); }

    // The flag of the test in flight, a new one per test: the screen's cancel button sets it.
    const CancelFlagPtr& cancel() const { return cancel_; }

    // Not published.
    QString dir;
    std::optional<std::int64_t> freeOverride; // handed to the engine; the program never sets it
    // Whether other disk-heavy work (a junk clean) runs; the application state sets it.
    std::function<bool()> otherWork = [] { return false; };

    // Starts a test unless one runs, a clean runs, or the last success was under kCooldown ago.
    void start();
    // Applies a test's outcome: a message for a failure, a stored record for a success.
    void finish(const SpeedResult& result, int sizeGB);

private:
    void say(ShownText message);
    // Clears the pause's refusal when the pause is over, else looks again then.
    void endPauseLater();

    Env env_;
    int sizeGB_ = 2;
    bool running_ = false;
    SpeedProgress prog_;
    std::optional<PerfRecord> last_;
    ShownText message_;
    bool pauseSaid_ = false; // message_ is the pause's refusal
    QTimer* pauseEnd_;
    CancelFlagPtr cancel_ = std::make_shared<CancelFlag>();
    std::optional<double> lastRunEnd_; // on env_.uptime's clock
    // On a thread of its own; the quit cancels it and waits for it to take its file away.
    Job<SpeedResult> test_{this, JobAtQuit::drain};
};
