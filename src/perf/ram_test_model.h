#pragma once

#include "foundation/cancel_flag.h"
#include "foundation/job.h"
#include "foundation/observable.h"
#include "foundation/shown_text.h"
#include "perf/perf_store.h"
#include "perf/ram_engine.h"
#include "perf/ram_probe.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class UserDefaults;

// The RAM pattern test and the memory facts as the screens see them. The application state owns
// the program's one; main thread only. A test runs on a thread of its own; its reports and result
// arrive here in order.
class RAMTestModel final : public Observable {
    Q_OBJECT
public:
    using Run = std::function<RAMResult(int passes, std::uint64_t budgetBytes, const CancelFlagPtr& cancel,
                                        const RAMEngine::Progress& progress)>;
    // What the model uses of the world: the program's by default, fakes in tests.
    struct Env {
        Run run;                       // the engine, called on the test's thread
        std::function<RAMInfo()> read; // all memory facts (slow: a background thread)
        std::function<std::uint64_t()> available;
        std::function<int()> pressure;  // 1, 2 or 4
        std::uint64_t totalBytes = 0;   // installed memory
        std::function<QDateTime()> now; // the records' dates
        UserDefaults* store = nullptr;  // the history
    };
    // The program's engines and clocks, with store as the history.
    static Env programEnv(UserDefaults& store);

    static constexpr std::uint64_t kGranularity = RAMEngine::kChunkBytes;
    static constexpr std::uint64_t kDefaultCap = 8ULL << 30;

    // The memory a test takes: the smaller of cap and half of the available memory, in whole
    // 256 MiB chunks; 0 (no test) below 512 MiB available.
    static std::uint64_t budget(std::uint64_t availableBytes, std::uint64_t cap);

    explicit RAMTestModel(Env env, QObject* parent = nullptr);
    ~RAMTestModel() override;

    // Published.
    const RAMInfo& info() const { return info_; }
    int passes() const { return passes_; } // 1 at first
    void setPasses(int passes);            // held to 1 … 3
    bool running() const { return running_; }
    const RAMProgress& prog() const { return prog_; }
    const std::optional<RAMResult>& result() const { return result_; } // the last test since launch
    const std::optional<PerfRecord>& last() const { return last_; }    // the newest recorded result
    QString message() const { return message_.text(); }

    // The flag of the test in flight, a new one per test: the screen's cancel button sets it.
    const CancelFlagPtr& cancel() const { return cancel_; }
    // Not published: the most memory a test may take.
    std::uint64_t cap = kDefaultCap;

    // Reads the memory facts in the background; the reading that ends last is shown.
    void refresh();
    // Starts a test unless one runs, memory is under pressure or too little is available.
    void start();
    // Shows a test's outcome, records it when it tested memory through at least one whole pass and
    // was not cancelled, then refreshes the facts.
    void finish(const RAMResult& result);

private:
    Env env_;
    RAMInfo info_;
    int passes_ = 1;
    bool running_ = false;
    RAMProgress prog_;
    std::optional<RAMResult> result_;
    std::optional<PerfRecord> last_;
    ShownText message_;
    CancelFlagPtr cancel_ = std::make_shared<CancelFlag>();
    // On a thread of its own; the quit cancels it and waits for it to free its memory.
    Job<RAMResult> test_{this, JobAtQuit::drain};
    Job<RAMInfo> read_{this};
};
