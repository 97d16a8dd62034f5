// Wall time of saving the inspection sheet once the user confirmed the save panel: building the
// sheet, laying it out, rendering the PDF and writing it, all on the main thread. The heavy case is
// every step holding a 500-character note. Runs offscreen into a temporary folder.
#include "foundation/lang.h"
#include "platform/accessibility.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/used_mac_export.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

HealthReport report()
{
    HealthReport r = HealthReport::placeholder();
    r.machine.givenName = QStringLiteral("MacBook Pro");
    r.machine.modelIdentifier = QStringLiteral("MacBookPro18,3");
    r.machine.chip = QStringLiteral("Apple M1 Pro");
    r.machine.memory = QStringLiteral("16 GB");
    r.machine.serial = QStringLiteral("C02XK1ABJGH5");
    r.machine.serialMasked = MachineInfo::maskSerial(r.machine.serial);
    r.ssd.totalBytes = 512'000'000'000;
    r.battery.present = true;
    r.battery.designCapacity = 6000;
    r.battery.maxCapacity = 5200;
    r.battery.cycleCount = 312;
    return r;
}

void writeSheet(benchmark::State& st, int noteLength)
{
    QTemporaryDir dir;
    UsedMacModel um;
    const QString sentence = QStringLiteral("Vết xước dài ở nắp, người bán nói do va chạm khi vận chuyển. ");
    for (UsedStep step : UsedSteps::allCases())
        um.setRecord(step,
                     StepRecord{StepResult::pass, sentence.repeated(noteLength / 40 + 1).left(noteLength)});
    const HealthReport r = report();
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    for ([[maybe_unused]] auto _ : st) {
        if (!UsedMacExport::writeSheet(path, r, um))
            st.SkipWithError("the sheet could not be written");
    }
}

void sheetWithoutNotes(benchmark::State& st)
{
    writeSheet(st, 0);
}
BENCHMARK(sheetWithoutNotes)->Unit(benchmark::kMillisecond)->UseRealTime();

void sheetWith15NotesOf500Characters(benchmark::State& st)
{
    writeSheet(st, 500);
}
BENCHMARK(sheetWith15NotesOf500Characters)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::printf("Target: under 250 ms for the sheet with 15 notes of 500 characters.\n");
    return 0;
}
