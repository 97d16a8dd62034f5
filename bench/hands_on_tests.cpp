// The hands-on tests' two costs that users feel: rendering the speaker test's nine seconds of music
// before it plays, and one key press of the keyboard step going through the application event
// filter into the model and the key map's repaint into its window.
#include "usedmac/stereo_tone.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/keyboard_map.h"
#include "usedmac/views/step_event_filters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

void music(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StereoTone::music(48000));
}

// Readers that never run: the benchmark reads nothing of the machine.
UsedMacReaders idleReaders()
{
    UsedMacReaders r;
    r.now = [] { return QDateTime(); };
    return r;
}

void keyThroughFilterAndRepaint(benchmark::State& state)
{
    UsedMacModel model(idleReaders());
    model.setFilters(std::make_shared<StepEventFilters>());
    QWidget window;
    window.setObjectName(QStringLiteral("kelvaro.main"));
    auto* map = new KeyboardMap;
    (new QVBoxLayout(&window))->addWidget(map);
    window.resize(480, 200);
    window.show();
    QCoreApplication::processEvents(); // exposed, so repaint() paints
    QObject::connect(&model, &Observable::changed, map,
                     [&] { map->setState(model.keysSeen(), model.deadKeys(), model.selKey()); });
    model.go(UsedStep::keyboard);
    // Counts the map's paints, to know the repaint happened.
    int paints = 0;
    struct Counter : QObject {
        int& n;
        explicit Counter(int& c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    map->installEventFilter(&counter);
    constexpr int kKeys = 26;
    int i = 0;
    for (auto _ : state) {
        // A new key each time, so the model publishes and the map repaints.
        if (i % kKeys == 0) {
            // Start again with the space bar seen, so the letters are already pending, as after the
            // first key of a real run.
            state.PauseTiming();
            model.setKeysSeen({49});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            state.ResumeTiming();
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i++ % kKeys, Qt::NoModifier);
        QApplication::sendEvent(map, &press);
        // The next frame: the dirty keys are painted into the window's backing store.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(music)->Unit(benchmark::kMillisecond);
BENCHMARK(keyThroughFilterAndRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
