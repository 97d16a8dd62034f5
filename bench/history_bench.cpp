// The health history with ten years of daily samples (3,650): loading the file, recording a new day
// with its atomic save (written by the store's writer off the main thread, timed until it is on
// disk), the battery forecast, and the history screen's first draw. Targets: 20 ms, 20 ms, 1 ms and 100 ms.
#include "foundation/lang.h"
#include "health/health_report.h"
#include "monitor/history_rules.h"
#include "monitor/history_store.h"
#include "monitor/views/history_view.h"
#include "platform/accessibility.h"
#include "platform/latest_writer.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Ten years of samples ending yesterday, health falling slowly.
QList<HistorySample> tenYears()
{
    QList<HistorySample> out;
    const QDateTime today = QDateTime::currentDateTime();
    for (int i = 0; i < HistoryStore::kLimit; ++i) {
        const QDateTime when = today.addDays(i - HistoryStore::kLimit);
        HistorySample s;
        s.day = HistoryStore::dayOf(when);
        s.ts = double(when.toMSecsSinceEpoch()) / 1000.0;
        s.batteryHealth = 100 - i / 200;
        s.cycles = i / 3;
        s.ssdUsedPct = i / 150;
        s.dataWrittenTB = i * 0.01;
        s.ssdFreePct = 60 - i / 100;
        s.score = 95 - i / 200;
        out.append(s);
    }
    return out;
}

struct Files {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("history.json"));
    void reset() const
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(HistoryStore::encode(tenYears()));
    }
};

HealthReport scanned()
{
    HealthReport r = HealthReport::placeholder();
    r.ssd.totalBytes = 1'000'000'000'000;
    r.ssd.freeBytes = 400'000'000'000;
    return r;
}

void load(benchmark::State& state)
{
    Files files;
    files.reset();
    for ([[maybe_unused]] auto _ : state) {
        HistoryStore store(files.path);
        if (store.samples().size() != HistoryStore::kLimit)
            state.SkipWithError("the file did not load");
    }
}
BENCHMARK(load)->Unit(benchmark::kMillisecond);

void recordAndSave(benchmark::State& state)
{
    Files files;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        files.reset();
        HistoryStore store(files.path);
        state.ResumeTiming();
        store.recordIfNeeded(scanned(), QDateTime::currentDateTime());
        // The file is written by the store's writer, off this thread: timed until it is on disk.
        store.writer()->flush(std::chrono::seconds(10));
    }
}
BENCHMARK(recordAndSave)->Unit(benchmark::kMillisecond);

// The save's two parts: the JSON text and the atomic write.
void encode(benchmark::State& state)
{
    const QList<HistorySample> samples = tenYears();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(HistoryStore::encode(samples));
}
BENCHMARK(encode)->Unit(benchmark::kMillisecond);

void forecast(benchmark::State& state)
{
    const QList<HistorySample> samples = tenYears();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(HistoryStore::forecast(samples));
}
BENCHMARK(forecast)->Unit(benchmark::kMicrosecond);

// What the screen reads from the store at each draw.
void figures(benchmark::State& state)
{
    Files files;
    files.reset();
    HistoryStore store(files.path);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(HistoryFigures::read(store));
}
BENCHMARK(figures)->Unit(benchmark::kMillisecond);

void firstDraw(benchmark::State& state)
{
    Files files;
    files.reset();
    HistoryStore store(files.path);
    QImage canvas(QSize(1400, 1200), QImage::Format_ARGB32_Premultiplied);
    for ([[maybe_unused]] auto _ : state) {
        HistoryView view(store);
        view.resize(700, 560);
        view.show();
        QCoreApplication::processEvents();
        QPainter p(&canvas);
        view.render(&p);
    }
}
BENCHMARK(firstDraw)->Unit(benchmark::kMillisecond);

// The same screen over two samples: what the charts cost apart from the points.
void firstDrawTwoSamples(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.json"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(HistoryStore::encode(tenYears().mid(0, 2)));
    f.close();
    HistoryStore store(path);
    QImage canvas(QSize(1400, 1200), QImage::Format_ARGB32_Premultiplied);
    for ([[maybe_unused]] auto _ : state) {
        HistoryView view(store);
        view.resize(700, 560);
        view.show();
        QCoreApplication::processEvents();
        QPainter p(&canvas);
        view.render(&p);
    }
}
BENCHMARK(firstDrawTwoSamples)->Unit(benchmark::kMillisecond);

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
    return 0;
}
