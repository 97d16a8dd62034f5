// Wall time of the health certificate's exports, which block the window while they run: building
// the printable page, writing it as a PNG at scale 2, and as a one-page PDF. Runs offscreen on a
// fully filled report; files go to a temporary folder. Target: each under 200 ms.
#include "report/views/report_export.h"
#include "foundation/lang.h"
#include "health/health_report.h"
#include "platform/accessibility.h"
#include "report/report_card_model.h"
#include "report/views/exporter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// Fills the placeholder report at one fixed moment, so every run starts from the same data. The
// SSD figures give 1,000,000,000,000 total and 400,000,000,000 free, so 600,000,000,000 bytes
// used.
HealthReport report()
{
    HealthReport r = HealthReport::placeholder(QDateTime(QDate(2026, 3, 9), QTime(9, 5)));
    r.machine.givenName = QStringLiteral("MacBook Pro (16-inch, 2021)");
    r.machine.memory = QStringLiteral("32 GB");
    r.machine.modelIdentifier = QStringLiteral("MacBookPro18,1");
    r.machine.chip = QStringLiteral("Apple M1 Max");
    r.battery.present = true;
    r.battery.cycleCount = 312;
    r.ssd.smartStatus = QStringLiteral("Verified");
    r.ssd.smart.ok = 1;
    r.ssd.smart.percent_used = 3;
    r.ssd.smart.data_units_written = 2'461'000;
    r.ssd.totalBytes = 1'000'000'000'000;
    r.ssd.freeBytes = 400'000'000'000;
    return r;
}

// Built once per benchmark, outside the timed loop, so only building the page and exporting it are
// measured.
ReportCardModel model()
{
    PerfRecord ssd;
    ssd.writeMBs = 6500;
    ssd.readMBs = 7100;
    PerfRecord ram;
    ram.testedGB = 24;
    return ReportCardModel::make(report(), ssd, ram);
}

void buildPage(benchmark::State& state)
{
    const ReportCardModel m = model();
    // Each round builds a new page. ensurePolished applies the style before sizeHint, so the
    // layout cost is included, and DoNotOptimize keeps the size hint from being thrown away.
    for ([[maybe_unused]] auto _ : state) {
        auto page = Exporter::reportView(m);
        page->ensurePolished();
        benchmark::DoNotOptimize(page->sizeHint());
    }
}
BENCHMARK(buildPage)->Unit(benchmark::kMillisecond);

void writePNG(benchmark::State& state)
{
    // The folder and the page written into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const ReportCardModel m = model();
    const QString path = dir.filePath(QStringLiteral("page.png"));
    // The page is rebuilt each round, so the time covers building plus writing. The same path is
    // overwritten every round.
    for ([[maybe_unused]] auto _ : state) {
        auto page = Exporter::reportView(m);
        // On failure the benchmark is marked as failed instead of reporting a time for a file that
        // was not written.
        if (!Exporter::writePNG(*page, path, 2.0, true, false))
            state.SkipWithError("the PNG was not written");
    }
}
BENCHMARK(writePNG)->Unit(benchmark::kMillisecond);

void writePDF(benchmark::State& state)
{
    QTemporaryDir dir;
    const ReportCardModel m = model();
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    for ([[maybe_unused]] auto _ : state) {
        auto page = Exporter::reportView(m);
        if (!Exporter::writePDF(*page, path))
            state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(writePDF)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller already chose a platform, so it runs without a display but can
    // still be pointed at a real one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed font, so text metrics, and with them the layout time, do not depend on the system's
    // default font.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    Accessibility::setReduceMotionOverride(true);
    Lang::setEn(false);
    // QApplication is built first so it takes its own options out of argv before the benchmark
    // library parses the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
