// Wall time of one whole health scan: on this machine (where the system tools are absent, a scan
// is file reads only), and on each fixture tree of the tests.
#include "health/health_scanner.h"

#include <benchmark/benchmark.h>

namespace {

void scanMachine(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Scanner::scan());
}
BENCHMARK(scanMachine)->Unit(benchmark::kMillisecond);

void scanFixture(benchmark::State& state, const char* tree)
{
    ScanSources sources;
    sources.root = QStringLiteral(KELVARO_FIXTURES "/linux/") + QLatin1String(tree);
    for (auto _ : state)
        benchmark::DoNotOptimize(Scanner::scan(sources));
}
BENCHMARK_CAPTURE(scanFixture, laptop_nvme, "xps_nvme")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scanFixture, two_batteries_sata, "thinkpad_t480")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scanFixture, desktop_luks, "desktop_luks")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scanFixture, mac_hardware, "macbookpro14_1")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
