/*
 * Tests RAMEngine. `fill` writes one of `kPatterns` word patterns into a buffer from a base
 * address and a seed, and `verify` counts the words that no longer match. `run` claims memory in
 * whole chunks up to a byte budget, then runs the requested passes, each covering every pattern
 * over every chunk, and reports progress along the way. A run stops early on cancellation, or when
 * the pressure or swap readings from its Readers rise. The Readers also carry the chunk size, so
 * most tests use small chunks and steady readings, while the final test uses the system's own.
 */
#include "perf/ram_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Keeps runs fast: a 4-chunk, 2-pass test touches only 4 MiB rather than the engine's full-size
// chunks.
constexpr std::uint64_t kSmallChunk = std::uint64_t{1024} * 1024; // tests claim 1 MiB chunks

// The readers always report pressure 1 and a swap count of 0, so neither stop condition can
// trigger.
RAMEngine::Readers quiet(std::uint64_t chunk = kSmallChunk)
{
    return RAMEngine::Readers{[] { return 1; }, [] { return std::optional<std::uint64_t>(0); }, chunk};
}

} // namespace

TEST(RAMEngine, PatternsAndSeeds)
{
    // 130 words cover two full 64-word walks plus word 129, which checks the odd-index half of the
    // alternating pattern.
    std::vector<std::uint64_t> w(130);
    const std::uint64_t base = 0x1000;
    struct {
        int pattern;
        std::uint64_t seed;
        std::size_t word;
        std::uint64_t value;
    } cases[] = {
        {0, 0, 0, 1},
        {0, 0, 63, 0x8000000000000000ULL},
        {0, 0, 64, 1},
        {1, 0, 1, 0xFFFFFFFFFFFFFFFDULL},
        {2, 0, 0, 0xAAAAAAAAAAAAAAAAULL},
        {2, 0, 129, 0x5555555555555555ULL},
        {3, 0, 0, base},
        {3, 0, 100, base + 800},
        {4, 0, 0, 0x40822041ULL}, // seed 0 starts from state 1
        {4, RAMEngine::kFirstSeed, 0, 0xDC1B77AE0BF34DADULL},
        {4, RAMEngine::kFirstSeed, 1, 0x64F0EEB9026E6076ULL},
        {9, RAMEngine::kFirstSeed, 0, 0xDC1B77AE0BF34DADULL}, // any number above 3 is pattern 4
    };
    for (const auto& c : cases) {
        RAMEngine::fill(w.data(), w.size(), c.pattern, base, c.seed);
        EXPECT_EQ(w[c.word], c.value) << "pattern " << c.pattern << " word " << c.word;
    }
    // These values pin down how the seed of each chunk is derived, so the pattern-4 expectations
    // above stay tied to it.
    EXPECT_EQ(RAMEngine::chunkSeed(0, 0), RAMEngine::kFirstSeed);
    EXPECT_EQ(RAMEngine::chunkSeed(0, 1), 0x5D8FC1269C2F61CEULL);
    EXPECT_EQ(RAMEngine::chunkSeed(1, 0), 0x3307C374927B8E00ULL);
}

TEST(RAMEngine, VerifyCountsEachBadWordOnce)
{
    // 1000 words: whole 64-word blocks and a tail.
    std::vector<std::uint64_t> w(1000);
    // The vector's real address is used as the base so that pattern 3 writes the words' true
    // addresses.
    const auto base = reinterpret_cast<std::uintptr_t>(w.data());
    for (int pattern = 0; pattern < RAMEngine::kPatterns; ++pattern) {
        const std::uint64_t seed = RAMEngine::chunkSeed(1, 3);
        RAMEngine::fill(w.data(), w.size(), pattern, base, seed);
        EXPECT_EQ(RAMEngine::verify(w.data(), w.size(), pattern, base, seed), 0) << pattern;
        // Flipping 16 bits of one word must count as one error. `verify` counts words, not bits.
        w[5] ^= 0xFF00FF; // many bits, one word
        EXPECT_EQ(RAMEngine::verify(w.data(), w.size(), pattern, base, seed), 1) << pattern;
        w[6] ^= 1;   // same block
        // 1000 = 15 × 64 + 40, so word 990 lies in the 40-word tail after the last whole block.
        // Word 6 shares a block with word 5 and is still counted on its own.
        w[990] ^= 2; // in the tail
        EXPECT_EQ(RAMEngine::verify(w.data(), w.size(), pattern, base, seed), 3) << pattern;
        // Another seed or base is another sequence (patterns 3 and 4 only).
        if (pattern >= 3) {
            RAMEngine::fill(w.data(), w.size(), pattern, base, seed);
            // Shifting the base by one word and the seed by 2 changes every word of patterns 3 and
            // 4, so all 1000 words mismatch.
            EXPECT_EQ(RAMEngine::verify(w.data(), w.size(), pattern, base + 8, seed + 2), 1000) << pattern;
        }
    }
}

TEST(RAMEngine, ClaimsWholeChunksAndReportsEveryOne)
{
    std::vector<RAMProgress> reports;
    // The extra 5 bytes do not form a chunk, so only 4 chunks are claimed.
    const RAMResult r = RAMEngine::run(
        2, 4 * kSmallChunk + 5, std::make_shared<CancelFlag>(),
        [&](const RAMProgress& p) { reports.push_back(p); }, quiet());
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.testedBytes, 4 * kSmallChunk);
    EXPECT_EQ(r.passes, 2);
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.stoppedForPressure);
    EXPECT_GT(r.writeGBs, 0);
    EXPECT_GT(r.readGBs, 0);
    EXPECT_GT(r.seconds, 0);

    // There are 4 claim reports, one per chunk during pass 0. The test phase adds 2 passes × 5
    // patterns × 4 chunks = 40 reports.
    ASSERT_EQ(reports.size(), 4u + 40u);
    // One 1 MiB chunk in GiB is 1/1024. `allocatedGB` grows by this amount with each claimed
    // chunk.
    const double gib = static_cast<double>(kSmallChunk) / (1 << 30);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reports[i], (RAMProgress{0, 0, 0, 0, (i + 1) * gib})) << i;
    // The fraction counts over all passes together. The first test report is 1/40, and index 24 is
    // the first report of pass 2, 20 reports later, at 21/40.
    EXPECT_EQ(reports[4], (RAMProgress{1, 0, 1.0 / 40, 0, 4 * gib}));
    EXPECT_EQ(reports[4 + 20], (RAMProgress{2, 0, 21.0 / 40, 0, 4 * gib}));
    EXPECT_EQ(reports.back(), (RAMProgress{2, 4, 1.0, 0, 4 * gib}));
}

TEST(RAMEngine, ABudgetBelowOneChunkTestsNothing)
{
    int reports = 0;
    const RAMResult r = RAMEngine::run(
        3, kSmallChunk - 1, std::make_shared<CancelFlag>(), [&](const RAMProgress&) { ++reports; }, quiet());
    // No chunk fits in the budget, so nothing is claimed and nothing is reported. The pass loops
    // still run to their count over no memory.
    EXPECT_EQ(r.testedBytes, 0u);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.writeGBs, 0);
    EXPECT_EQ(r.readGBs, 0);
    EXPECT_EQ(r.passes, 3); // the loops ran to their end over no memory
    EXPECT_EQ(reports, 0);

    // With zero passes, the 2 chunks are still claimed and counted in `testedBytes`, but nothing
    // is written.
    const RAMResult none = RAMEngine::run(0, 2 * kSmallChunk, std::make_shared<CancelFlag>(), {}, quiet());
    EXPECT_EQ(none.testedBytes, 2 * kSmallChunk);
    EXPECT_EQ(none.passes, 0);
    EXPECT_EQ(none.writeGBs, 0);
}

TEST(RAMEngine, StopsForPressureAndSwapping)
{
    // 20 chunks, one pass: checks before chunks 0, 8 and 16 of each pattern.
    struct Case {
        const char* name;
        int baseline;
        int risen;
        std::uint64_t swapRise;
        bool stops;
    };
    // From a baseline of 1, a reading of 2 stops the run. From 2, a reading of 2 does not, but 4
    // does, and a baseline of 0 behaves as 1. A swap-out rise of 2048 pages is tolerated, while
    // 2049 stops the run.
    const Case cases[] = {
        {"pressure 1 to 2", 1, 2, 0, true},         {"baseline 0 counts as 1", 0, 2, 0, true},
        {"baseline 2 waits for 4", 2, 2, 0, false}, {"baseline 2 to 4", 2, 4, 0, true},
        {"2048 pages swapped", 1, 1, 2048, false},  {"2049 pages swapped", 1, 1, 2049, true},
    };
    for (const Case& c : cases) {
        std::atomic<bool> risen{false};
        RAMEngine::Readers readers;
        readers.chunkBytes = kSmallChunk;
        // The lambdas read `risen` by reference, so the change made in the progress callback is
        // seen by the next check.
        readers.pressure = [&] { return risen ? c.risen : c.baseline; };
        readers.swapOuts = [&] { return std::optional<std::uint64_t>(1000 + (risen ? c.swapRise : 0)); };
        double lastFraction = 0;
        const RAMResult r = RAMEngine::run(
            1, 20 * kSmallChunk, std::make_shared<CancelFlag>(),
            [&](const RAMProgress& p) {
                lastFraction = p.fraction;
                // Conditions change while chunk 9 of the first pattern is tested.
                if (p.pass == 1 && p.pattern == 0 && p.fraction == 9.0 / 100)
                    risen = true;
            },
            readers);
        EXPECT_EQ(r.stoppedForPressure, c.stops) << c.name;
        EXPECT_EQ(r.passes, c.stops ? 0 : 1) << c.name;
        EXPECT_DOUBLE_EQ(lastFraction, c.stops ? 16.0 / 100 : 1.0) << c.name;
        // `testedBytes` counts the claimed memory, so it stays at 20 chunks even when testing
        // stops early.
        EXPECT_EQ(r.testedBytes, 20 * kSmallChunk) << c.name;
    }

    // Pressure already up while claiming: the claim stops, the test runs on nothing.
    int calls = 0;
    RAMEngine::Readers rising = quiet();
    // Calls 1 to 3 return 1: the baseline and the checks after claiming chunks 0 and 1. The fourth
    // call sees 2 and ends claiming, so exactly two chunks are held.
    rising.pressure = [&] { return ++calls > 3 ? 2 : 1; }; // baseline, chunks 0 and 1, then up
    const RAMResult r = RAMEngine::run(2, 8 * kSmallChunk, std::make_shared<CancelFlag>(), {}, rising);
    EXPECT_TRUE(r.stoppedForPressure);
    EXPECT_EQ(r.testedBytes, 2 * kSmallChunk);
    EXPECT_EQ(r.passes, 0);

    // A swap counter that cannot be read skips the swap check.
    RAMEngine::Readers unreadable = quiet();
    // An empty optional means the counter could not be read. The run must then rely on pressure
    // alone rather than treat the counter as a rise.
    unreadable.swapOuts = [] { return std::optional<std::uint64_t>(); };
    EXPECT_FALSE(RAMEngine::run(1, 2 * kSmallChunk, std::make_shared<CancelFlag>(), {}, unreadable)
                     .stoppedForPressure);
}

TEST(RAMEngine, Cancelling)
{
    // While claiming, after two chunks: the test stops at its first chunk.
    auto cancel = std::make_shared<CancelFlag>();
    int testReports = 0;
    RAMResult r = RAMEngine::run(
        2, 6 * kSmallChunk, cancel,
        [&](const RAMProgress& p) {
            if (p.pass > 0)
                ++testReports;
            // `allocatedGB` is converted back to bytes, so the flag is set once two chunks are
            // claimed, before the test phase starts.
            if (p.allocatedGB * (1 << 30) >= 2.0 * kSmallChunk)
                cancel->set();
        },
        quiet());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.testedBytes, 2 * kSmallChunk);
    EXPECT_EQ(r.passes, 0);
    EXPECT_EQ(testReports, 0);

    // During the second pass.
    cancel = std::make_shared<CancelFlag>();
    r = RAMEngine::run(
        3, 2 * kSmallChunk, cancel,
        [&](const RAMProgress& p) {
            // Cancelling inside pass 2 leaves one completed pass, whose write figures are kept.
            if (p.pass == 2 && p.pattern == 1)
                cancel->set();
        },
        quiet());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.passes, 1);
    EXPECT_GT(r.writeGBs, 0);

    // Set before the start: nothing is claimed, and over no memory the loops end at once.
    cancel = std::make_shared<CancelFlag>();
    cancel->set();
    r = RAMEngine::run(2, 4 * kSmallChunk, cancel, {}, quiet());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.testedBytes, 0u);
    // The flag stops claiming at once. The passes then complete over no memory, unlike the earlier
    // case, where memory was held and the first chunk saw the flag.
    EXPECT_EQ(r.passes, 2);
}

TEST(RAMEngine, RealChunksOfTheSystem)
{
    // Two real 256 MiB chunks with the system's own pressure and swap readings.
    const RAMResult r = RAMEngine::run(1, 2 * RAMEngine::kChunkBytes, std::make_shared<CancelFlag>(), {});
    // A stop for pressure depends on the machine's current load, not on the engine, so the test is
    // skipped rather than failed.
    if (r.stoppedForPressure)
        GTEST_SKIP() << "the machine is under memory pressure";
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.testedBytes, 2 * RAMEngine::kChunkBytes);
    EXPECT_EQ(r.passes, 1);
    EXPECT_GT(r.writeGBs, 0);
    EXPECT_GT(r.readGBs, 0);
}
