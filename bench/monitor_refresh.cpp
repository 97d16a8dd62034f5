// CPU time of one in-place refresh of the monitor screen, the work it does at every tick of the live
// sampler (every 2 s): read the sampler's figures and histories and update the cards, sparklines and
// rows in place; then that refresh with the repaint it causes. Offscreen, over the running machine's
// sampler (or KELVARO_BENCH_ROOT).
#include "foundation/lang.h"
#include "monitor/monitor.h"
#include "monitor/views/monitor_view.h"
#include "platform/accessibility.h"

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

struct Bench {
    Monitor monitor{Monitor::Sources{root(), {}, {}, {}}};
    std::unique_ptr<MonitorView> view;
    QImage canvas{QSize(1400, 1400), QImage::Format_ARGB32_Premultiplied};

    Bench()
    {
        monitor.tick();
        view = std::make_unique<MonitorView>(&monitor, 8);
        view->resize(700, 560);
        view->show();
        QCoreApplication::processEvents();
    }

    // Never destroyed: at exit its widgets would go after the application object.
    static Bench& get()
    {
        static Bench* const b = new Bench;
        return *b;
    }
};

// Full histories that change at every call, as a busy machine's do.
MonitorFigures figures(int i)
{
    MonitorFigures f;
    f.cpu = (i % 10) / 10.0;
    f.processors = 8;
    f.ramUsed = (6ull + i % 3) << 30;
    f.ramTotal = 16ull << 30;
    f.tempC = 50.0 + i % 40;
    f.fanRPM = 1800 + i % 500;
    f.netDown = 1000.0 * (i % 1000);
    f.netUp = 10.0 * (i % 1000);
    f.netIface = QStringLiteral("wlp2s0");
    for (int k = 0; k < Monitor::historyLength; ++k) {
        f.cpuHistory << ((k + i) % 10) / 10.0;
        f.ramHistory << 0.4 + ((k + i) % 5) / 20.0;
        f.tempHistory << 50.0 + (k + i) % 40;
        f.downHistory << 1000.0 * ((k + i) % 1000);
        f.upHistory << 10.0 * ((k + i) % 1000);
    }
    f.batteryPercent = 80 - i % 2;
    f.batteryMinutesLeft = 135 + i % 2;
    f.ssdFree = 120'000'000'000 + i;
    f.ssdTotal = 500'000'000'000;
    return f;
}

void paint(QWidget* w, QImage& canvas)
{
    QPainter p(&canvas);
    w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}

// A real tick: read the sampler and update what changed.
void monitorRefresh(benchmark::State& st)
{
    Bench& b = Bench::get();
    for ([[maybe_unused]] auto _ : st)
        b.view->refresh();
}
BENCHMARK(monitorRefresh)->Unit(benchmark::kMicrosecond);

// Every figure and history changes.
void monitorChangedFigures(benchmark::State& st)
{
    Bench& b = Bench::get();
    int i = 0;
    for ([[maybe_unused]] auto _ : st)
        b.view->showFigures(figures(++i));
}
BENCHMARK(monitorChangedFigures)->Unit(benchmark::kMicrosecond);

void monitorChangedFiguresAndPaint(benchmark::State& st)
{
    Bench& b = Bench::get();
    int i = 0;
    for ([[maybe_unused]] auto _ : st) {
        b.view->showFigures(figures(++i));
        QCoreApplication::sendPostedEvents();
        paint(b.view.get(), b.canvas);
    }
}
BENCHMARK(monitorChangedFiguresAndPaint)->Unit(benchmark::kMicrosecond);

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
