// The large-file walk beside `find -size`, and the duplicate search (walk and search, as the
// program runs them) beside jdupes, fdupes and rmlint, on one tree, in one process.
// KELVARO_BENCH_TREE names the tree (see file_tools.sh). With "--groups FILE" the program only
// writes the duplicate groups it finds, one path per line and a blank line after each group, and the
// time the walk and the search took; with "--walk" it walks once and prints the time the walk took.

#include "foundation/tool_runner.h"
#include "tools/file_tools.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

QString tree()
{
    return QString::fromLocal8Bit(qgetenv("KELVARO_BENCH_TREE"));
}

void largeFileWalk(benchmark::State& state)
{
    const FileTools tools(tree());
    qsizetype large = 0;
    for (auto _ : state) {
        const auto [scan, candidates] = tools.walk();
        large = scan.large.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["large"] = static_cast<double>(large);
}

void duplicateSearch(benchmark::State& state)
{
    const FileTools tools(tree());
    qsizetype groups = 0;
    for (auto _ : state) {
        const QList<DupGroup> found = tools.duplicates(tools.walk().second);
        groups = found.size();
    }
    state.counters["groups"] = static_cast<double>(groups);
}

void peer(benchmark::State& state, const char* path, QStringList args)
{
    args.append(tree());
    for (auto _ : state) {
        const ToolResult r = runTool(QString::fromUtf8(path), args, 600);
        if (r.code != 0)
            state.SkipWithError(path);
        benchmark::DoNotOptimize(r.out);
    }
}

void find(benchmark::State& state, const QStringList& tests)
{
    // find takes the folder first and its tests after it.
    for (auto _ : state) {
        const ToolResult r = runTool(QStringLiteral("/usr/bin/find"), QStringList{tree()} + tests, 600);
        if (r.code != 0)
            state.SkipWithError("find failed");
        benchmark::DoNotOptimize(r.out);
    }
}

void findSize(benchmark::State& state)
{
    find(state, {QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-size"),
                 QStringLiteral("+99999999c")});
}

// The same folders left out as the walk leaves out: hidden ones and the top-level Library.
void findSizePruned(benchmark::State& state)
{
    find(state, {QStringLiteral("("), QStringLiteral("-name"), QStringLiteral(".*"), QStringLiteral("-o"),
                 QStringLiteral("-path"), tree() + QStringLiteral("/Library"), QStringLiteral(")"),
                 QStringLiteral("-prune"), QStringLiteral("-o"), QStringLiteral("-type"), QStringLiteral("f"),
                 QStringLiteral("-size"), QStringLiteral("+99999999c"), QStringLiteral("-print")});
}

void jdupes(benchmark::State& state)
{
    peer(state, "/usr/bin/jdupes",
         {QStringLiteral("-r"), QStringLiteral("-A"), QStringLiteral("-q"), QStringLiteral("-X"),
          QStringLiteral("size+=:1000000")});
}

void fdupes(benchmark::State& state)
{
    peer(state, "/usr/bin/fdupes",
         {QStringLiteral("-r"), QStringLiteral("-A"), QStringLiteral("-q"), QStringLiteral("-G"),
          QStringLiteral("1000000")});
}

void rmlint(benchmark::State& state)
{
    peer(state, "/usr/bin/rmlint",
         {QStringLiteral("-T"), QStringLiteral("df"), QStringLiteral("-s"),
          QStringLiteral("1000000-1000000000000"), QStringLiteral("-o"), QStringLiteral("fdupes")});
}

int writeGroups(const char* out)
{
    const FileTools tools(tree());
    QFile f(QString::fromLocal8Bit(out));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QElapsedTimer clock;
    clock.start();
    const QList<DupGroup> groups = tools.duplicates(tools.walk().second);
    std::printf("elapsed_ms: %lld\n", static_cast<long long>(clock.elapsed()));
    for (const DupGroup& g : groups) {
        for (const BigFile& file : g.files)
            f.write(file.url.toUtf8() + '\n');
        f.write("\n");
    }
    return 0;
}

} // namespace

BENCHMARK(largeFileWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(findSize)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(findSizePruned)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(duplicateSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(jdupes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(fdupes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(rmlint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (tree().isEmpty()) {
        std::fprintf(stderr, "Set KELVARO_BENCH_TREE to the tree made by make-tree.\n");
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "--groups") == 0)
        return writeGroups(argv[2]);
    // One large-file walk, for a timing from outside (file_tools.sh).
    if (argc == 2 && std::strcmp(argv[1], "--walk") == 0) {
        QElapsedTimer clock;
        clock.start();
        const auto [scan, candidates] = FileTools(tree()).walk();
        std::printf("%d files, %lld large, %lld candidates\nelapsed_ms: %lld\n", scan.scannedFiles,
                    static_cast<long long>(scan.large.size()), static_cast<long long>(candidates.size()),
                    static_cast<long long>(clock.elapsed()));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
