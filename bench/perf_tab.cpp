// The performance tab while an SSD speed test runs: a fake engine reports progress every 0.15 s
// (as the real one does, about seven times a second) with the gauges' needles springing. Prints
// (1) the time of one progress update: the tab's in-place refresh and the repaint it causes, and
// (2) the main thread's CPU time over the run, as a share of one core. Needs a display (or
// QT_QPA_PLATFORM=offscreen, which leaves out the cost of putting pixels on a screen).
//
//   perf_tab [seconds]      (default 20)
#include "foundation/lang.h"
#include "kit/views/bar.h"
#include "perf/ram_test_model.h"
#include "perf/speed_test_model.h"
#include "perf/views/perf_view.h"
#include "perf/views/speed_gauge.h"
#include "platform/accessibility.h"
#include "platform/user_defaults.h"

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
    // KELVARO_BENCH_STILL=1: as under the desktop's reduce-motion setting (needles jump, digits do not roll).
    if (qEnvironmentVariableIntValue("KELVARO_BENCH_STILL") == 1)
        Accessibility::setReduceMotionOverride(true);
    MemoryDefaults store;

    // Write then read, one report per 0.15 s, at speeds that wobble by a few per cent as a drive's do.
    SpeedTestModel::Env speedEnv{
        [seconds](int, const QString&, std::optional<std::int64_t>, const CancelFlagPtr& cancel,
                  const SpeedEngine::Progress& progress) -> SpeedResult {
            const int reports = int(seconds / 0.15);
            for (int i = 0; i < reports && !cancel->isSet(); ++i) {
                const int phase = i < reports / 2 ? 1 : 2;
                const double f = double(i % (reports / 2)) / (reports / 2);
                progress({phase, f, (phase == 1 ? 1850 : 2900) * (1 + 0.03 * std::sin(i / 2.0))});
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
    PerfView view(sp, rm, store);
    view.resize(716, 560);
    view.show();
    QCoreApplication::processEvents();

    if (qEnvironmentVariableIntValue("KELVARO_BENCH_IDLE") != 1)
        sp.start();
    QElapsedTimer wall;
    double cpu0 = 0;
    QTimer::singleShot(500, &app, [&] {
        // (1) One update, measured on its own while the test runs: the in-place refresh alone, then
        // with the repaint of what it changed (the gauges, the bar, the texts).
        constexpr int kRounds = 300;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kRounds; ++i)
            view.refresh();
        const double refreshMs = double(t.nsecsElapsed()) / 1e6 / kRounds;
        t.restart();
        for (int i = 0; i < kRounds; ++i) {
            view.refresh();
            view.writeGauge()->update();
            view.speedBar()->update();
            QCoreApplication::processEvents();
        }
        std::printf("one progress update: refresh %.3f ms, with its repaint %.3f ms\n", refreshMs,
                    double(t.nsecsElapsed()) / 1e6 / kRounds);

        // (2) The main thread's CPU over the rest of the run.
        cpu0 = threadCpuSeconds();
        wall.start();
        QTimer::singleShot(int((seconds - 1.5) * 1000), &app, [&] {
            const double elapsed = double(wall.nsecsElapsed()) / 1e9;
            std::printf("main thread during the test: %.2f %% of one core over %.1f s\n",
                        100.0 * (threadCpuSeconds() - cpu0) / elapsed, elapsed);
            sp.cancel()->set();
            app.quit();
        });
    });
    const int rc = app.exec();
    return rc;
}
