/*
 * Implements the RAM pattern test. run claims zero-filled anonymous chunks until the budget, a
 * cancel, rising pressure or a refused mapping stops it. Then, for each pass and each of five
 * patterns, it fills and at once verifies every chunk, timing the write and read halves
 * separately. fill and verify dispatch on the pattern number to matched writer and checker pairs
 * built from a 64-word table, the chunk's own address or a xorshift seed. This lets each checker
 * recompute exactly what its writer stored. Chunks owns the mappings and unmaps them in slices
 * before run returns.
 */
#include "perf/ram_engine.h"

#include "platform/memory_pressure.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

namespace RAMEngine {
namespace {

using Clock = std::chrono::steady_clock;
using Table = std::array<std::uint64_t, 64>;

// Patterns 0 to 2 repeat every 64 words: one table, copied block by block.
Table periodicTable(int pattern)
{
    // Entry i sets bit i, so entry 63 of the walking-one table is 1 << 63; every pattern other
    // than 0 and 1 gets the alternating 0xAA… / 0x55… checkerboard.
    Table t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::uint64_t one = std::uint64_t(1) << i;
        switch (pattern) {
        case 0:
            t[i] = one;
            break;
        case 1:
            t[i] = ~one;
            break;
        default:
            t[i] = i % 2 == 0 ? 0xAAAAAAAAAAAAAAAAULL : 0x5555555555555555ULL;
            break;
        }
    }
    return t;
}

void fillPeriodic(std::uint64_t* w, std::size_t count, const Table& t)
{
    std::size_t i = 0;
    // Whole 64-word blocks come first; the tail then restarts the table at 0 because i is a
    // multiple of 64 there, which keeps w[i] equal to t[i % 64].
    for (; i + 64 <= count; i += 64) {
        for (std::size_t j = 0; j < 64; ++j)
            w[i + j] = t[j];
    }
    for (std::size_t j = 0; i < count; ++i, ++j)
        w[i] = t[j];
}

std::int64_t countBad(const std::uint64_t* w, std::size_t count, const Table& t, std::size_t from)
{
    std::int64_t bad = 0;
    // Counts at most the 64 words starting at from and stops at count, so one call covers one
    // block or the tail; the table index assumes from is a multiple of 64.
    for (std::size_t i = from, j = 0; i < count && j < 64; ++i, ++j)
        bad += w[i] != t[j] ? 1 : 0;
    return bad;
}

// Compares a block at a time; a block that differs is counted word by word.
std::int64_t verifyPeriodic(const std::uint64_t* w, std::size_t count, const Table& t)
{
    std::int64_t bad = 0;
    std::size_t i = 0;
    // The xor-or is a cheap mismatch test, so only blocks with a nonzero diff pay for the
    // word-by-word count; one flipped bit in words 64 to 127 gives a nonzero diff and countBad
    // adds 1.
    for (; i + 64 <= count; i += 64) {
        std::uint64_t diff = 0;
        for (std::size_t j = 0; j < 64; ++j)
            diff |= w[i + j] ^ t[j];
        if (diff != 0)
            bad += countBad(w, count, t, i);
    }
    if (i < count)
        bad += countBad(w, count, t, i);
    return bad;
}

void fillAddress(std::uint64_t* w, std::size_t count, std::uint64_t base)
{
    // Each word holds base plus its byte offset, so word 3 of a chunk at base 0x1000 holds 0x1018,
    // and a write that lands at the wrong address reads back wrong.
    std::uint64_t value = base;
    for (std::size_t i = 0; i < count; ++i, value += 8)
        w[i] = value;
}

std::int64_t countAddress(const std::uint64_t* w, std::size_t from, std::size_t to, std::uint64_t base)
{
    std::int64_t bad = 0;
    for (std::size_t i = from; i < to; ++i)
        bad += w[i] != base + 8 * i ? 1 : 0;
    return bad;
}

// Four independent differences per step, so the loads are not held up by one chain of ors.
std::int64_t verifyAddress(const std::uint64_t* w, std::size_t count, std::uint64_t base)
{
    std::int64_t bad = 0;
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        std::uint64_t d0 = 0;
        std::uint64_t d1 = 0;
        std::uint64_t d2 = 0;
        std::uint64_t d3 = 0;
        std::uint64_t e = base + 8 * i;
        // e is the expected value of word i + j; it advances 32 bytes per step of four words, and
        // the steps divide 64 evenly.
        for (std::size_t j = 0; j < 64; j += 4, e += 32) {
            d0 |= w[i + j] ^ e;
            d1 |= w[i + j + 1] ^ (e + 8);
            d2 |= w[i + j + 2] ^ (e + 16);
            d3 |= w[i + j + 3] ^ (e + 24);
        }
        if ((d0 | d1 | d2 | d3) != 0)
            bad += countAddress(w, i, i + 64, base);
    }
    // This counts the words after the last whole block; when count is a multiple of 64 the range
    // is empty and adds 0.
    return bad + countAddress(w, i, count, base);
}

inline std::uint64_t xorshift(std::uint64_t s)
{
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

void fillRandom(std::uint64_t* w, std::size_t count, std::uint64_t seed)
{
    // Or-ing in 1 keeps the state nonzero, since xorshift maps 0 to 0; seeds that differ only in
    // bit 0 therefore give the same stream.
    std::uint64_t s = seed | 1;
    for (std::size_t i = 0; i < count; ++i) {
        s = xorshift(s);
        w[i] = s;
    }
}

std::int64_t verifyRandom(const std::uint64_t* w, std::size_t count, std::uint64_t seed)
{
    // Replays the writer's sequence from the same seed instead of keeping a copy of it.
    std::uint64_t s = seed | 1;
    std::int64_t bad = 0;
    for (std::size_t i = 0; i < count; ++i) {
        s = xorshift(s);
        bad += w[i] != s ? 1 : 0;
    }
    return bad;
}

// The claimed chunks, unmapped on every way out.
class Chunks {
public:
    explicit Chunks(std::uint64_t bytes) : bytes_(bytes) {}
    ~Chunks() { release(); }
    Chunks(const Chunks&) = delete;
    Chunks& operator=(const Chunks&) = delete;
    // Maps and zeroes one more chunk; false when the system gives no memory.
    bool claim()
    {
        void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return false;
        // Writing every byte makes the pages backed now, so claiming, not the timed fill, bears
        // the page faults.
        std::memset(p, 0, bytes_);
        list_.push_back(p);
        return true;
    }
    // Unmaps in slices: one unmapping of 256 MiB holds the process's memory map long enough to
    // stall the main thread's next allocation by tens of milliseconds.
    void release()
    {
        constexpr std::uint64_t kSlice = std::uint64_t{16} * 1024 * 1024;
        for (void* p : list_) {
            // The min shortens the last slice so no unmapping runs past the chunk when its size is
            // not a multiple of 16 MiB.
            for (std::uint64_t off = 0; off < bytes_; off += kSlice)
                ::munmap(static_cast<char*>(p) + off, std::min(kSlice, bytes_ - off));
        }
        // Clearing the list makes a second release, such as the destructor after run's own call,
        // do nothing.
        list_.clear();
    }
    std::size_t size() const { return list_.size(); }
    std::uint64_t* words(std::size_t i) const { return static_cast<std::uint64_t*>(list_[i]); }

private:
    std::uint64_t bytes_;
    std::vector<void*> list_;
};

double secondsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

void fill(std::uint64_t* words, std::size_t count, int pattern, std::uint64_t base, std::uint64_t seed)
{
    // Negative patterns use the walking-one table; pattern 3 uses base and any pattern above 3
    // uses seed.
    if (pattern <= 2)
        fillPeriodic(words, count, periodicTable(std::max(pattern, 0)));
    else if (pattern == 3)
        fillAddress(words, count, base);
    else
        fillRandom(words, count, seed);
}

std::int64_t verify(const std::uint64_t* words, std::size_t count, int pattern, std::uint64_t base,
                    std::uint64_t seed)
{
    if (pattern <= 2)
        return verifyPeriodic(words, count, periodicTable(std::max(pattern, 0)));
    if (pattern == 3)
        return verifyAddress(words, count, base);
    return verifyRandom(words, count, seed);
}

std::uint64_t chunkSeed(int pass, int chunk)
{
    // Reproduces run's seeds: kFirstSeed, plus kPassSeedStep per completed pass, plus
    // kChunkSeedStep per chunk, all with unsigned wraparound.
    return kFirstSeed + std::uint64_t(pass) * kPassSeedStep + std::uint64_t(chunk) * kChunkSeedStep;
}

RAMResult run(int passes, std::uint64_t budgetBytes, const CancelFlagPtr& cancel, const Progress& progress,
              const Readers& readers)
{
    const auto start = Clock::now();
    const std::function<int()> pressure =
        readers.pressure ? readers.pressure : [] { return MemoryPressure::level(); };
    const std::function<std::optional<std::uint64_t>()> swapOuts =
        readers.swapOuts ? readers.swapOuts : [] { return MemoryPressure::swapOuts(); };
    // A floor of 8 bytes keeps wordsPerChunk at 1 or more.
    const std::uint64_t chunkBytes = std::max<std::uint64_t>(readers.chunkBytes, 8);
    const std::size_t wordsPerChunk = chunkBytes / 8;
    const double chunkGB = static_cast<double>(chunkBytes) / 1073741824.0;

    // The starting level, at least 1, is the limit, so the test stops only when pressure rises
    // above where it began.
    const int pressureLimit = std::max(pressure(), 1);
    // Swap-outs are measured from the start; an unreadable start counts as 0, and an unreadable
    // later reading never stops the test.
    const std::uint64_t baseSwap = swapOuts().value_or(0);
    const auto mustStop = [&] {
        if (pressure() > pressureLimit)
            return true;
        const auto swapped = swapOuts();
        return swapped && *swapped > baseSwap + kSwapAllowance;
    };
    const auto isCancelled = [&] { return cancel && cancel->isSet(); };
    const auto report = [&](const RAMProgress& p) {
        if (progress)
            progress(p);
    };

    RAMResult result;
    Chunks chunks(chunkBytes);

    // Claiming: every page backed before testing, with the checks before each chunk.
    const std::uint64_t target = budgetBytes / chunkBytes;
    for (std::uint64_t c = 0; c < target; ++c) {
        if (isCancelled()) {
            result.cancelled = true;
            break;
        }
        if (mustStop()) {
            result.stoppedForPressure = true;
            break;
        }
        // A refused mapping ends claiming without setting a flag; the test goes on with what was
        // claimed.
        if (!chunks.claim())
            break;
        report(RAMProgress{0, 0, 0, 0, static_cast<double>(chunks.size()) * chunkGB});
    }
    const std::size_t n = chunks.size();
    result.testedBytes = n * chunkBytes;
    const double allocatedGB = static_cast<double>(n) * chunkGB;

    if (passes >= 1) {
        std::uint64_t bytes = 0;
        double writeSeconds = 0;
        double readSeconds = 0;
        std::uint64_t passSeed = kFirstSeed;
        // steps is the total number of chunk visits. The floor of 1 avoids dividing by zero when
        // nothing was claimed; then the chunk loop never runs, every pass counts as completed and
        // the speeds stay 0.
        const double steps = static_cast<double>(std::max<std::size_t>(n, 1)) * passes * kPatterns;
        bool stopped = false;
        int completed = 0;
        for (int p = 0; p < passes && !stopped; ++p) {
            for (int k = 0; k < kPatterns && !stopped; ++k) {
                std::uint64_t seed = passSeed;
                // Chunk i of pass p gets chunkSeed(p, i), since passSeed advances once per
                // completed pass.
                for (std::size_t i = 0; i < n; ++i, seed += kChunkSeedStep) {
                    if (isCancelled()) {
                        result.cancelled = stopped = true;
                        break;
                    }
                    // Pressure is polled only at chunks 0, 8, 16 and so on, while cancellation is
                    // checked before every chunk.
                    if (i % kCheckEvery == 0 && mustStop()) {
                        result.stoppedForPressure = stopped = true;
                        break;
                    }
                    std::uint64_t* words = chunks.words(i);
                    const auto base = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(words));
                    // Times are summed over all chunks and patterns, so the speeds are averages
                    // over the whole test.
                    const auto t0 = Clock::now();
                    fill(words, wordsPerChunk, k, base, seed);
                    const auto t1 = Clock::now();
                    result.errors += verify(words, wordsPerChunk, k, base, seed);
                    const auto t2 = Clock::now();
                    writeSeconds += secondsBetween(t0, t1);
                    readSeconds += secondsBetween(t1, t2);
                    bytes += chunkBytes;
                    // Chunk visits so far: with 2 passes and 4 chunks, pass 2, pattern 3, chunk 0
                    // gives 1·5·4 + 3·4 + 1 = 33 of 40 steps.
                    const double done =
                        static_cast<double>(std::size_t(p) * kPatterns * n + std::size_t(k) * n + i + 1);
                    report(RAMProgress{p + 1, k, done / steps, result.errors, allocatedGB});
                }
            }
            // A stopped pass is not counted and does not advance the seed.
            if (!stopped) {
                ++completed;
                passSeed += kPassSeedStep;
            }
        }
        // Passes finished before a stop; all of them when the loops ran to their end.
        result.passes = completed;
        // Decimal GB: 2^33 bytes of chunk visits is 8.59 GB divided by the summed seconds.
        const double gb = static_cast<double>(bytes) / 1e9;
        result.writeGBs = writeSeconds > 0 ? gb / writeSeconds : 0;
        result.readGBs = readSeconds > 0 ? gb / readSeconds : 0;
    }
    // Releasing before the clock is read puts the unmapping inside seconds.
    chunks.release();
    result.seconds = secondsBetween(start, Clock::now());
    return result;
}

} // namespace RAMEngine
