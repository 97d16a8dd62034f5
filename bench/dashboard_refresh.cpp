// CPU time of one refresh of the home dashboard and of the menu-bar popover, the work their views
// do at every tick of the live sampler (every 2 s): reading the models and updating the shown
// widgets in place, then, separately, that refresh with the repaint it causes. Runs offscreen over
// an in-memory store and the running machine's sampler (or KELVARO_BENCH_ROOT).
#include "clean/cleaner.h"
#include "foundation/lang.h"
#include "home/views/home_view.h"
#include "monitor/monitor.h"
#include "platform/accessibility.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"
#include "shell/views/popover_view.h"
#include "ui/dashboard_figures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString root()
{
    const QString r = qEnvironmentVariable("KELVARO_BENCH_ROOT");
    return r.isEmpty() ? QStringLiteral("/") : r;
}

// The models the views observe, and both views shown at their usual sizes.
struct Bench {
    MemoryDefaults defaults;
    Monitor monitor{Monitor::Sources{root(), {}, {}, {}}};
    AppState state{HealthReport::placeholder(), &monitor,
                   Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                   [] { return HealthReport::placeholder(); }, defaults};
    std::unique_ptr<HomeView> home;
    std::unique_ptr<PopoverView> popover;
    QImage canvas{QSize(1400, 1000), QImage::Format_ARGB32_Premultiplied};

    Bench()
    {
        // The to-do list is read at every refresh, as the shell's list does.
        state.setTodosHook([this](const AppState&) {
            return monitor.tempC().value_or(0) > 95 ? QStringList{QStringLiteral("Máy đang nóng")}
                                                    : QStringList();
        });
        monitor.tick();
        home = std::make_unique<HomeView>(HomeView::Models{state.health(),
                                                           state.navigation(),
                                                           state.junkModel(),
                                                           *state.tools(),
                                                           state.careFlow(),
                                                           &monitor,
                                                           [this] { return state.todos(); },
                                                           {}},
                                          defaults);
        home->resize(700, 540);
        home->show();
        popover = std::make_unique<PopoverView>(state, &monitor, defaults, PopoverView::Actions{});
        popover->adjustSize();
        popover->show();
        QCoreApplication::processEvents();
    }

    // Never destroyed: at exit its widgets would go after the application object.
    static Bench& get()
    {
        static Bench* const b = new Bench;
        return *b;
    }
};

// Two sets of live figures that differ in every shown text, as consecutive ticks of a busy
// machine do.
LiveFigures live(int i)
{
    LiveFigures l;
    l.cpu = i % 2 ? 0.37 : 0.08;
    l.ramUsed = (i % 2 ? 9ull : 6ull) << 30;
    l.ramTotal = 16ull << 30;
    l.tempC = i % 2 ? 71.0 : 48.0;
    l.netDown = i % 2 ? 2'400'000 : 18'000;
    l.ssdFree = i % 2 ? 120'000'000'000 : 119'000'000'000;
    l.ssdTotal = 500'000'000'000;
    l.batteryPercent = i % 2 ? 80 : 79;
    return l;
}

void paint(QWidget* w, QImage& canvas)
{
    QPainter p(&canvas);
    w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}

void homeRefresh(benchmark::State& st)
{
    Bench& b = Bench::get();
    for ([[maybe_unused]] auto _ : st)
        b.home->refresh();
}
BENCHMARK(homeRefresh)->Unit(benchmark::kMicrosecond);

void homeRefreshAndPaint(benchmark::State& st)
{
    Bench& b = Bench::get();
    for ([[maybe_unused]] auto _ : st) {
        b.home->refresh();
        paint(b.home.get(), b.canvas);
    }
}
BENCHMARK(homeRefreshAndPaint)->Unit(benchmark::kMicrosecond);

void popoverRefresh(benchmark::State& st)
{
    Bench& b = Bench::get();
    for ([[maybe_unused]] auto _ : st)
        b.popover->refresh();
}
BENCHMARK(popoverRefresh)->Unit(benchmark::kMicrosecond);

// Every figure changes: the texts are set anew and the layout of the rows runs again.
void popoverChangedFigures(benchmark::State& st)
{
    Bench& b = Bench::get();
    const DashboardFigures d = DashboardFigures::read(b.state.health(), b.state.junkModel(), *b.state.tools(),
                                                      b.state.todos(), b.defaults);
    int i = 0;
    for ([[maybe_unused]] auto _ : st)
        b.popover->showFigures(d, live(++i));
}
BENCHMARK(popoverChangedFigures)->Unit(benchmark::kMicrosecond);

void popoverChangedFiguresAndPaint(benchmark::State& st)
{
    Bench& b = Bench::get();
    const DashboardFigures d = DashboardFigures::read(b.state.health(), b.state.junkModel(), *b.state.tools(),
                                                      b.state.todos(), b.defaults);
    int i = 0;
    for ([[maybe_unused]] auto _ : st) {
        b.popover->showFigures(d, live(++i));
        QCoreApplication::sendPostedEvents(); // the layout requests a figure change causes
        paint(b.popover.get(), b.canvas);
    }
}
BENCHMARK(popoverChangedFiguresAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    Accessibility::setReduceMotionOverride(true);
    Lang::setEn(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("A refresh runs once per 2 s tick: 1 ms of CPU per refresh is 0.05 %% of one core.\n");
    return 0;
}
