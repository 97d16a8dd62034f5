// Wall time of one lock evaluation (the configuration folder and the hosts file, no tools) on a
// hosts file of 200,000 lines, as ad-blocking lists make it. The target is under 100 ms.
#include "security/lock_reader.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ad-block style lines, with comments, a few enrolment hosts among them and one line of bad UTF-8.
QByteArray adBlockHosts(int lines)
{
    QByteArray out;
    out.reserve(lines * 40);
    out += "# Blocklist\n127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n";
    for (int i = 0; i < lines; ++i) {
        if (i % 50000 == 7)
            out += "0.0.0.0 DeviceEnrollment.apple.com. # blocked\n";
        else if (i % 1000 == 0)
            out += "# section " + QByteArray::number(i) + "\n";
        else if (i == 123457)
            out += "0.0.0.0 bad\xff\xfe.example.com\r\n";
        else
            out += "0.0.0.0 ads" + QByteArray::number(i) + ".tracker-network.example.com\n";
    }
    return out;
}

void evaluateHosts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString hosts = dir.filePath(QStringLiteral("hosts"));
    QFile f(hosts);
    if (!f.open(QIODevice::WriteOnly) || f.write(adBlockHosts(int(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the hosts file");
        return;
    }
    f.close();
    for (auto _ : state) {
        const LockStatus s = LockReader::evaluate(std::nullopt, std::nullopt, dir.path(), hosts);
        if (s.sig.hostsBlocked.size() != 1)
            state.SkipWithError("the blocked host was not found");
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(evaluateHosts)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
