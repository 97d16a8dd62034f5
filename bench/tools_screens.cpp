// Wall time of opening the duplicate tab with 5,000 groups and the large-file tab with 2,000 files
// (the view made, laid out and painted once at the screen's size), and of one tick on a shown list:
// the pick and the refresh of the view it causes. Runs offscreen over an in-memory store.
#include "clean/cleaner.h"
#include "foundation/lang.h"
#include "platform/accessibility.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"
#include "tools/tools_model.h"
#include "tools/views/bigfiles_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One fixture shared by every benchmark: an app state over in-memory defaults, holding 2,000 large
// files and 5,000 duplicate groups, plus a 700 × 580 canvas that matches the view's size.
struct Bench {
    // Declared before state because members are built in declaration order, and state is given
    // this object.
    MemoryDefaults defaults;
    AppState state{HealthReport::placeholder(), nullptr,
                   Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                   [] { return HealthReport::placeholder(); }, defaults};
    QImage canvas{QSize(700, 580), QImage::Format_ARGB32_Premultiplied};

    Bench()
    {
        ToolsModel& m = *state.tools();
        FileScanResult scan;
        scan.scannedFiles = 400'000;
        // Sizes fall by 4,000,000 per file. File 0 has 9,000,000,000 bytes and file 1999 has
        // 1,004,000,000, so every file stays above the 100,000,000 threshold set below.
        for (int i = 0; i < 2000; ++i)
            scan.large.append(BigFile{QStringLiteral("/home/someone/Movies/clip-%1.mov").arg(i),
                                      std::int64_t(9'000'000'000) - std::int64_t(i) * 4'000'000,
                                      {},
                                      {},
                                      {}});
        m.setFileScan(scan);
        m.setThreshold(100'000'000);
        QList<DupGroup> groups;
        for (int g = 0; g < 5000; ++g) {
            // The key is g as 64 hex digits padded with zeros; for g = 255 that is 62 zeros and
            // then "ff".
            DupGroup d{QStringLiteral("%1").arg(g, 64, 16, QLatin1Char('0')), 2'000'000 + g, {}};
            // Gives 2, 3 or 4 copies per group, 14,999 files in all.
            for (int c = 0; c < 2 + g % 3; ++c)
                d.files.append(
                    BigFile{QStringLiteral("/home/someone/Pictures/set-%1/copy-%2.jpg").arg(g).arg(c),
                            d.size,
                            {},
                            {},
                            {}});
            groups.append(d);
        }
        m.setDupGroups(groups);
    }

    // Each call builds a new view and destroys it on return, so every round pays for construction.
    // processEvents runs the pending show and layout events before render paints into the shared
    // canvas.
    void open(int tab)
    {
        state.tools()->setFileTab(tab);
        BigFilesView view(*state.tools());
        view.resize(700, 580);
        view.show();
        QCoreApplication::processEvents();
        QPainter p(&canvas);
        view.render(&p);
    }
};

// The static is built on first use, after main has created the application, and only once for all
// benchmarks. Picks made by one benchmark therefore stay in the model for the next.
Bench& bench()
{
    static Bench b;
    return b;
}

void openLargeTab(benchmark::State& st)
{
    for ([[maybe_unused]] auto _ : st)
        bench().open(0);
}
// Reports wall time, because event processing and painting are what this measures.
BENCHMARK(openLargeTab)->Unit(benchmark::kMillisecond)->UseRealTime();

void openDuplicateTab(benchmark::State& st)
{
    for ([[maybe_unused]] auto _ : st)
        bench().open(1);
}
BENCHMARK(openDuplicateTab)->Unit(benchmark::kMillisecond)->UseRealTime();

void tickOneFile(benchmark::State& st, int tab)
{
    ToolsModel& m = *bench().state.tools();
    m.setFileTab(tab);
    BigFilesView view(m);
    view.resize(700, 580);
    view.show();
    QCoreApplication::processEvents();
    // Copied before the loop so the loop times only the pick and the refresh. Group 2 has 2 + 2 %
    // 3 = 4 files, so files[1] exists.
    const BigFile file = m.largeList()[3];
    const DupGroup group = (*m.dupGroups())[2];
    // The same item is toggled every round, and the view is refreshed after each toggle.
    for ([[maybe_unused]] auto _ : st) {
        if (tab == 0)
            m.toggleLarge(file);
        else
            m.toggleDup(group, group.files[1]);
        view.refresh();
    }
}
// Registers tickOneFile twice, as large and duplicate, with tab 0 and tab 1.
BENCHMARK_CAPTURE(tickOneFile, large, 0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(tickOneFile, duplicate, 1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Accessibility::setReduceMotionOverride(true);
    Lang::setEn(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
