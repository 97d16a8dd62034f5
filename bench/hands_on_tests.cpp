// The hands-on tests' two costs that users feel: rendering the speaker test's nine seconds of music
// before it plays, and one key press of the keyboard step going through the application event
// filter into the model and the key map's repaint.
#include "usedmac/stereo_tone.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/keyboard_map.h"
#include "usedmac/views/step_event_filters.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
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
    QObject::connect(&model, &Observable::changed, map,
                     [&] { map->setState(model.keysSeen(), model.deadKeys(), model.selKey()); });
    model.go(UsedStep::keyboard);
    QImage image(map->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    const int keys[] = {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F};
    int i = 0;
    for (auto _ : state) {
        // A new key each time, so the model publishes and the map repaints.
        state.PauseTiming();
        if (i % 4 == 0)
            model.setKeysSeen({});
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, keys[i++ % 4], Qt::NoModifier);
        QApplication::sendEvent(map, &press);
        QPainter p(&image);
        map->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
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
