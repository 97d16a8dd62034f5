/*
 * Drives the RAM test for the screens. start checks pressure, sizes the budget and hands the
 * engine to a Job on its own lane. Progress is posted back to the main thread, and finish records
 * qualifying results before refreshing the facts. Every outside effect goes through Env, which
 * programEnv wires to the real engine, probe, clock and store.
 */
#include "perf/ram_test_model.h"

#include "foundation/lang.h"
#include "platform/machine_facts.h"
#include "platform/memory_pressure.h"
#include "platform/user_defaults.h"

#include <algorithm>

RAMTestModel::Env RAMTestModel::programEnv(UserDefaults& store)
{
    Env env;
    env.run = [](int passes, std::uint64_t budgetBytes, const CancelFlagPtr& cancel,
                 const RAMEngine::Progress& progress) {
        // Readers stay at their defaults, so the system's pressure, swap count and 256 MiB chunks
        // apply.
        return RAMEngine::run(passes, budgetBytes, cancel, progress);
    };
    env.read = [] { return RAMProbe::read(); };
    env.available = [] { return RAMProbe::available(); };
    env.pressure = [] { return MemoryPressure::level(); };
    env.totalBytes = MachineFacts::installedMemory();
    env.now = [] { return QDateTime::currentDateTimeUtc(); };
    env.store = &store;
    return env;
}

std::uint64_t RAMTestModel::budget(std::uint64_t availableBytes, std::uint64_t cap)
{
    const std::uint64_t b = std::min(cap, availableBytes / 2);
    // Rounds down to whole chunks: 1.9 GiB available halves to 972.8 MiB, which becomes 768 MiB.
    return b / kGranularity * kGranularity;
}

RAMTestModel::RAMTestModel(Env env, QObject* parent) : Observable(parent), env_(std::move(env))
{
    info_.totalBytes = env_.totalBytes;
    // The newest stored RAM record is shown before any test in this launch.
    last_ = PerfStore::lastRAM(*env_.store);
}

RAMTestModel::~RAMTestModel()
{
    // Setting the current test's flag lets a running engine stop at its next check.
    cancel_->set();
}

void RAMTestModel::setPasses(int passes)
{
    // Out-of-range values are clamped first, so 7 becomes 3; an unchanged count emits nothing.
    passes = std::clamp(passes, 1, 3);
    if (passes == passes_)
        return;
    passes_ = passes;
    Q_EMIT changed();
}

void RAMTestModel::refresh()
{
    read_.start([read = env_.read](JobControl&) { return read(); },
                [this](const RAMInfo& info) {
                    // Equal readings emit nothing.
                    if (info == info_)
                        return;
                    info_ = info;
                    Q_EMIT changed();
                });
}

void RAMTestModel::start()
{
    if (running_)
        return;
    info_.availableBytes = env_.available();
    info_.pressure = env_.pressure();
    message_.clear();
    // Any level above normal refuses the test and only shows the message.
    if (info_.pressure > MemoryPressure::kNormal) {
        message_ = ShownText([] { return L("Máy đang thiếu RAM — đóng bớt ứng dụng rồi thử lại."); });
        Q_EMIT changed();
        return;
    }
    const std::uint64_t bytes = budget(info_.availableBytes, cap);
    // Too little memory ends with only the change signal and no message.
    if (bytes == 0) {
        Q_EMIT changed();
        return;
    }
    running_ = true;
    result_.reset();
    prog_ = RAMProgress{};
    Q_EMIT changed();

    test_.start(
        [this, run = env_.run, passes = passes_, bytes](JobControl& control) {
            // The engine polls the run's own flag, which the quit's drain sets too.
            const CancelFlagPtr cancel(std::shared_ptr<void>(), &control);
            return run(passes, bytes, cancel, [this, &control](const RAMProgress& p) {
                // Reports are posted to the main thread; the running_ check drops any that arrive
                // after finish.
                control.post([this, p] {
                    if (running_) {
                        prog_ = p;
                        Q_EMIT changed();
                    }
                });
            });
        },
        [this](const RAMResult& result) { finish(result); }, Jobs::lane("kelvaro.ramtest"));
    // From here cancel() hands out this test's flag.
    cancel_ = test_.current();
}

void RAMTestModel::finish(const RAMResult& result)
{
    running_ = false;
    result_ = result;
    // A run that tested no memory (nothing could be claimed) is shown, never recorded.
    if (result.passes >= 1 && !result.cancelled && result.testedBytes > 0) {
        PerfRecord r;
        r.id = QUuid::createUuid();
        r.date = env_.now();
        r.kind = QStringLiteral("ram");
        r.errors = result.errors;
        // Bytes to GiB: 4 GiB claimed gives testedGB 4.0.
        r.testedGB = static_cast<double>(result.testedBytes) / 1073741824.0;
        r.writeGBs = result.writeGBs;
        r.readGBs = result.readGBs;
        r.passes = result.passes;
        r.seconds = result.seconds;
        PerfStore::add(r, *env_.store);
        last_ = r;
    }
    Q_EMIT changed();
    // The facts are read again after the test.
    refresh();
}
