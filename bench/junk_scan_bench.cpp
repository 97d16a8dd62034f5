// The junk scan of a cache folder beside `du -s` of the same folder, in one process and one run.
// KELVARO_BENCH_HOME names a home folder whose .cache holds the tree (see junk_scan.sh). With
// "--once" the program scans once and prints the total and the time the scan took.

#include "clean/cleaner.h"
#include "foundation/tool_runner.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString benchHome()
{
    return QString::fromLocal8Bit(qgetenv("KELVARO_BENCH_HOME"));
}

void junkScanCaches(benchmark::State& state)
{
    const Cleaner cleaner{JunkLayout::forXdg(XdgDirs::read(benchHome(), QProcessEnvironment()))};
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const JunkCategory c = cleaner.scan(JunkKind::caches, QDateTime::currentDateTimeUtc());
        bytes = 0;
        for (const JunkItem& i : c.items)
            bytes += i.size;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void duSummary(benchmark::State& state)
{
    const QString cache = benchHome() + QStringLiteral("/.cache");
    for (auto _ : state) {
        const ToolResult r = runTool(QStringLiteral("/usr/bin/du"), {QStringLiteral("-s"), cache}, 600);
        if (r.code != 0)
            state.SkipWithError("du failed");
        benchmark::DoNotOptimize(r.out);
    }
}

} // namespace

BENCHMARK(junkScanCaches)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(duSummary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (benchHome().isEmpty()) {
        std::fprintf(stderr, "Set KELVARO_BENCH_HOME to a home folder whose .cache holds the tree.\n");
        return 2;
    }
    // One scan and its total, for a timing from outside (junk_scan.sh).
    if (argc == 2 && std::strcmp(argv[1], "--once") == 0) {
        QElapsedTimer clock;
        clock.start();
        const Cleaner cleaner{JunkLayout::forXdg(XdgDirs::read(benchHome(), QProcessEnvironment()))};
        const JunkCategory c = cleaner.scan(JunkKind::caches, QDateTime::currentDateTimeUtc());
        const qint64 ms = clock.elapsed();
        std::int64_t bytes = 0;
        for (const JunkItem& i : c.items)
            bytes += i.size;
        std::printf("%lld bytes in %lld items\nelapsed_ms: %lld\n", static_cast<long long>(bytes),
                    static_cast<long long>(c.items.size()), static_cast<long long>(ms));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
