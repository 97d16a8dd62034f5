// The SSD and RAM tests as the program runs them, for bench/perf_tests.sh:
//   perf_tests ssd FOLDER GIB   one speed test through the test model, in FOLDER
//   perf_tests ram BYTES        the pattern kernels beside memset and a read loop, then one RAM
//                               test of BYTES through the test model
//   perf_tests idle SECONDS     the timer alone, the machine's own lateness for comparison
// Both runs keep a 10 ms timer on the main thread and print how late it fired at worst. Results
// are printed as "key=value" lines; nothing is written to the user's history.
#include "perf/ram_engine.h"
#include "perf/ram_test_model.h"
#include "perf/speed_engine.h"
#include "perf/speed_test_model.h"
#include "platform/uncached_io.h"
#include "platform/user_defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// How late a 10 ms timer on this thread fires at worst while it runs.
class LatenessProbe {
public:
    LatenessProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            const double late = std::chrono::duration<double, std::milli>(now - due_).count();
            worst_ = std::max(worst_, late);
            phaseWorst_[phase] = std::max(phaseWorst_[phase], late);
            due_ = now + std::chrono::milliseconds(10);
        });
        due_ = Clock::now() + std::chrono::milliseconds(10);
        timer_.start();
    }
    double worstMs() const { return worst_; }
    // The part of a run under way, for the worst lateness of each part.
    int phase = 0;
    double worstMs(int part) const { return phaseWorst_[part]; }

private:
    QTimer timer_;
    Clock::time_point due_;
    double worst_ = 0;
    double phaseWorst_[4] = {0, 0, 0, 0};
};

int ssd(const QString& dir, int gib)
{
    MemoryDefaults store;
    SpeedTestModel::Env env = SpeedTestModel::programEnv(store);
    env.dir = dir;
    SpeedTestModel model(env);
    model.setSizeGB(gib);
    LatenessProbe probe;
    const auto t0 = Clock::now();
    model.start();
    QObject::connect(&model, &Observable::changed, [&] {
        if (!model.running())
            QCoreApplication::quit();
    });
    QCoreApplication::exec();
    const auto type = UncachedIO::fileSystemTypeAt(dir);
    std::printf("fs=%s\n", qPrintable(type ? UncachedIO::typeName(*type) : QStringLiteral("?")));
    if (!model.last()) {
        std::printf("error=%s\n", qPrintable(model.message()));
        return 1;
    }
    std::printf("write=%.1f\nread=%.1f\nwall=%.2f\nmaxLateMs=%.1f\n", model.last()->writeMBs,
                model.last()->readMBs, seconds(t0, Clock::now()), probe.worstMs());
    return 0;
}

// The kernels over one mapping of bytes, in 256 MiB steps, each timed alone.
void kernels(std::uint64_t bytes)
{
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        std::printf("error=mmap\n");
        return;
    }
    std::memset(map, 0, bytes);
    auto* words = static_cast<std::uint64_t*>(map);
    const std::uint64_t step = std::min<std::uint64_t>(bytes, RAMEngine::kChunkBytes);
    const auto each = [&](auto&& fn) {
        double total = 0;
        for (std::uint64_t off = 0; off + step <= bytes; off += step) {
            std::uint64_t* w = words + off / 8;
            const auto t0 = Clock::now();
            fn(w, static_cast<std::size_t>(step / 8));
            total += seconds(t0, Clock::now());
        }
        return static_cast<double>(bytes) / 1e9 / total;
    };
    // The plain single-thread loops: memset, and a read of every word.
    double memsetGBs = 0;
    double readGBs = 0;
    for (int round = 0; round < 3; ++round) {
        memsetGBs =
            std::max(memsetGBs, each([](std::uint64_t* w, std::size_t n) { std::memset(w, 0x5A, n * 8); }));
        volatile std::uint64_t sink = 0;
        readGBs = std::max(readGBs, each([&](std::uint64_t* w, std::size_t n) {
                               std::uint64_t sum = 0;
                               for (std::size_t i = 0; i < n; ++i)
                                   sum += w[i];
                               sink = sink + sum;
                           }));
    }
    std::printf("memsetGBs=%.2f\nreadLoopGBs=%.2f\n", memsetGBs, readGBs);
    std::int64_t bad = 0;
    for (int k = 0; k < RAMEngine::kPatterns; ++k) {
        double fillGBs = 0;
        double verifyGBs = 0;
        for (int round = 0; round < 3; ++round) {
            fillGBs = std::max(fillGBs, each([&](std::uint64_t* w, std::size_t n) {
                                   RAMEngine::fill(w, n, k, reinterpret_cast<std::uintptr_t>(w),
                                                   RAMEngine::kFirstSeed);
                               }));
            verifyGBs = std::max(verifyGBs, each([&](std::uint64_t* w, std::size_t n) {
                                     bad += RAMEngine::verify(w, n, k, reinterpret_cast<std::uintptr_t>(w),
                                                              RAMEngine::kFirstSeed);
                                 }));
        }
        std::printf("pattern%d.fillGBs=%.2f\npattern%d.verifyGBs=%.2f\n", k, fillGBs, k, verifyGBs);
    }
    std::printf("kernelErrors=%lld\n", static_cast<long long>(bad));
    ::munmap(map, bytes);
}

int ram(std::uint64_t bytes)
{
    kernels(bytes);

    MemoryDefaults store;
    RAMTestModel::Env env = RAMTestModel::programEnv(store);
    RAMTestModel model(env);
    model.cap = bytes;
    LatenessProbe probe;
    model.start();
    if (!model.running()) {
        std::printf("error=not started (%s)\n", qPrintable(model.message()));
        return 1;
    }
    // Parts: claiming, testing, releasing (after the last report).
    probe.phase = 1;
    QObject::connect(&model, &Observable::changed, [&] {
        if (model.prog().pass > 0)
            probe.phase = model.prog().fraction >= 1.0 ? 3 : 2;
        if (!model.running())
            QCoreApplication::quit();
    });
    QCoreApplication::exec();
    std::printf("lateClaimMs=%.1f\nlateTestMs=%.1f\nlateReleaseMs=%.1f\n", probe.worstMs(1), probe.worstMs(2),
                probe.worstMs(3));
    const RAMResult r = *model.result();
    std::printf("testedBytes=%llu\nerrors=%lld\npasses=%d\nwriteGBs=%.2f\nreadGBs=%.2f\nseconds=%.2f\n"
                "stoppedForPressure=%d\nmaxLateMs=%.1f\n",
                static_cast<unsigned long long>(r.testedBytes), static_cast<long long>(r.errors), r.passes,
                r.writeGBs, r.readGBs, r.seconds, r.stoppedForPressure ? 1 : 0, probe.worstMs());
    return r.errors == 0 ? 0 : 1;
}

int idle(int secs)
{
    LatenessProbe probe;
    QTimer::singleShot(secs * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("maxLateMs=%.1f\n", probe.worstMs());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == u"ssd")
        return ssd(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == u"ram")
        return ram(args[2].toULongLong());
    if (args.size() == 3 && args[1] == u"idle")
        return idle(std::max(1, args[2].toInt()));
    std::fprintf(stderr,
                 "usage: perf_tests ssd FOLDER GIB | perf_tests ram BYTES | perf_tests idle SECONDS\n");
    return 2;
}
