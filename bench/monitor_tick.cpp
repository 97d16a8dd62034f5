// CPU time of the live sampler: one whole tick (main-thread reads plus its sensor read on the
// queue, counted over all threads of the process), and each reader on its own. Reads the running
// machine, or the tree given by KELVARO_BENCH_ROOT (a fixture with hwmon and batteries, for
// machines that have neither).
#include "monitor/monitor.h"
#include "monitor/sensor_read.h"
#include "platform/cpu_sensors.h"
#include "platform/cpu_times.h"
#include "platform/disk_space.h"
#include "platform/memory_info.h"
#include "platform/net_counters.h"
#include "platform/power_sources.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

QString root()
{
    const QString r = qEnvironmentVariable("KELVARO_BENCH_ROOT");
    return r.isEmpty() ? QStringLiteral("/") : r;
}

void settle(const Monitor& m)
{
    while (m.sensorBusy()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (m.sensorBusy())
            QThread::usleep(20);
    }
}

// Every tick, every fifth with the battery and every fifteenth with the disk, in the same
// proportion as a running program.
void tick(benchmark::State& state)
{
    Monitor m(Monitor::Sources{root(), {}, {}, {}});
    m.tick();
    settle(m);
    for (auto _ : state) {
        m.tick();
        settle(m);
    }
    benchmark::DoNotOptimize(m.cpu());
}
BENCHMARK(tick)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void cpuTimes(benchmark::State& state)
{
    const QString r = root();
    for (auto _ : state)
        benchmark::DoNotOptimize(readCpuTimes(r));
}
BENCHMARK(cpuTimes)->Unit(benchmark::kMicrosecond);

void memory(benchmark::State& state)
{
    const QString r = root();
    for (auto _ : state) {
        const auto info = readMemInfo(r);
        benchmark::DoNotOptimize(memoryUse(info.value_or(MemInfo{}), readZramBytes(r)));
    }
}
BENCHMARK(memory)->Unit(benchmark::kMicrosecond);

void network(benchmark::State& state)
{
    const QString r = root();
    for (auto _ : state)
        benchmark::DoNotOptimize(readNetCounters(r));
}
BENCHMARK(network)->Unit(benchmark::kMicrosecond);

// A kept sensor and the fan, as on every tick after the first.
void sensors(benchmark::State& state)
{
    const auto hw = machineCpuSensors(root());
    SensorState s;
    readSensors(s, 0, *hw);
    int n = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(readSensors(s, n++, *hw));
}
BENCHMARK(sensors)->Unit(benchmark::kMicrosecond);

void sensorSearch(benchmark::State& state)
{
    const auto hw = machineCpuSensors(root());
    for (auto _ : state)
        benchmark::DoNotOptimize(hw->temperatureKeys(intelTempKeys()));
}
BENCHMARK(sensorSearch)->Unit(benchmark::kMicrosecond);

void battery(benchmark::State& state)
{
    const QString r = root();
    for (auto _ : state)
        benchmark::DoNotOptimize(readPowerSources(r));
}
BENCHMARK(battery)->Unit(benchmark::kMicrosecond);

void disk(benchmark::State& state)
{
    const QString r = root();
    for (auto _ : state)
        benchmark::DoNotOptimize(diskSpace(r));
}
BENCHMARK(disk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
