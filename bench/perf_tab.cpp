// The performance tab while an SSD speed test runs: a fake engine reports progress every 0.15 s
// (as the real one does, about seven times a second) with the gauges' needles springing. Prints
// (1) the time of one progress update: the tab's in-place refresh and the repaint it causes, and
// (2) the main thread's CPU time over the run, as a share of one core. Needs a display (or
// QT_QPA_PLATFORM=offscreen, which leaves out the cost of putting pixels on a screen).
//
//   perf_tab [seconds]      (default 20)
#include "foundation/lang.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "perf/views/perf_view.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    Lang::setEn(false);
    MemoryDefaults store;

    // Write then read, one report per 0.15 s, at speeds that wander like a real drive's.
    SpeedTestModel::Env speedEnv{
        [seconds](int, const QString&, std::optional<std::int64_t>, const CancelFlagPtr& cancel,
                  const SpeedEngine::Progress& progress) -> SpeedResult {
            const int reports = int(seconds / 0.15);
            for (int i = 0; i < reports && !cancel->isSet(); ++i) {
                const int phase = i < reports / 2 ? 1 : 2;
                const double f = double(i % (reports / 2)) / (reports / 2);
                progress({phase, f, 1800 + 600 * std::sin(i / 3.0)});
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
            return SpeedFigures{2100, 2900};
        },
        [] { return 0.0; }, [] { return QDateTime::currentDateTime(); }, &store, QStringLiteral("/tmp")};
    SpeedTestModel sp(speedEnv);
    RAMTestModel::Env ramEnv;
    ramEnv.run = [](int, std::uint64_t, const CancelFlagPtr&, const RAMEngine::Progress&) {
        return RAMResult{};
    };
    ramEnv.read = [] {
        RAMInfo info;
        info.totalBytes = 16ULL << 30;
        info.availableBytes = 6ULL << 30;
        return info;
    };
    ramEnv.available = [] { return std::uint64_t(6ULL << 30); };
    ramEnv.pressure = [] { return 1; };
    ramEnv.totalBytes = 16ULL << 30;
    ramEnv.now = [] { return QDateTime::currentDateTime(); };
    ramEnv.store = &store;
    RAMTestModel rm(ramEnv);
    AppState state(
        HealthReport::placeholder(), nullptr, Cleaner{JunkLayout::forMacHome(QDir::homePath()), true},
        [] { return HealthReport::placeholder(); }, store);

    PerfView view(state, sp, rm, store);
    view.resize(716, 560);
    view.show();
    QCoreApplication::processEvents();

    sp.start();
    QTimer::singleShot(500, &app, [&] {
        // (1) One update, measured on its own while the test runs.
        constexpr int kRounds = 300;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kRounds; ++i) {
            view.refresh();
            view.repaint();
        }
        std::printf("one progress update (refresh + repaint): %.3f ms\n",
                    double(t.nsecsElapsed()) / 1e6 / kRounds);

        // (2) The main thread's CPU over the rest of the run.
        const double cpu0 = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        const double window = seconds - 1.5;
        QTimer::singleShot(int(window * 1000), &app, [&, cpu0] {
            const double cpu = threadCpuSeconds() - cpu0;
            std::printf("main thread during the test: %.2f %% of one core over %.1f s\n",
                        100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9), double(wall.nsecsElapsed()) / 1e9);
            sp.cancel()->set();
            app.quit();
        });
    });
    const int rc = app.exec();
    sp.waitForThread(std::chrono::seconds(10));
    return rc;
}
