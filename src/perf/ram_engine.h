#pragma once

#include "foundation/cancel_flag.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// One progress report of a RAM test.
struct RAMProgress {
    int pass = 0;        // 0 while claiming; the pass under way, from 1
    int pattern = 0;     // 0 to 4; 0 while claiming
    double fraction = 0; // share of the whole test done; 0 while claiming
    std::int64_t errors = 0;
    double allocatedGB = 0; // memory claimed so far, GiB
    bool operator==(const RAMProgress&) const = default;
};

// The outcome of one RAM test.
struct RAMResult {
    std::int64_t errors = 0;       // 64-bit words that read back different, over all passes
    std::uint64_t testedBytes = 0; // memory claimed and tested
    double writeGBs = 0;           // GB/s (10^9 bytes)
    double readGBs = 0;            // read-and-compare GB/s
    double seconds = 0;            // the whole call, claiming and releasing included
    int passes = 0;                // completed passes
    bool stoppedForPressure = false;
    bool cancelled = false;
    bool operator==(const RAMResult&) const = default;
};

// Writes five bit patterns over free memory and reads each back at once, counting the words that
// differ, on one thread; stops early when memory pressure or swapping rises.
namespace RAMEngine {

inline constexpr std::uint64_t kChunkBytes = 268'435'456; // 256 MiB
inline constexpr int kPatterns = 5;
inline constexpr std::uint64_t kSwapAllowance = 2048; // pages swapped out since the start
inline constexpr int kCheckEvery = 8;                 // chunks between pressure checks
inline constexpr std::uint64_t kFirstSeed = 0x9E3779B97F4A7C15ULL;
inline constexpr std::uint64_t kPassSeedStep = 0x94D049BB133111EBULL;
inline constexpr std::uint64_t kChunkSeedStep = 0xBF58476D1CE4E5B9ULL;

// Pattern k at word i of a chunk: 0 walking one, 1 walking zero, 2 checkerboard, 3 the word's own
// address (base + 8 i), 4 (and above) xorshift64 from seed | 1.
void fill(std::uint64_t* words, std::size_t count, int pattern, std::uint64_t base, std::uint64_t seed);
// How many words differ from what fill wrote with the same arguments.
std::int64_t verify(const std::uint64_t* words, std::size_t count, int pattern, std::uint64_t base,
                    std::uint64_t seed);
// The pattern-4 seed of chunk i in pass p.
std::uint64_t chunkSeed(int pass, int chunk);

using Progress = std::function<void(const RAMProgress&)>;

// What run reads of the system; tests hand in their own.
struct Readers {
    std::function<int()> pressure;                          // 1, 2 or 4; empty: the system's
    std::function<std::optional<std::uint64_t>()> swapOuts; // pages; empty: the system's
    std::uint64_t chunkBytes = kChunkBytes;                 // tests only: a smaller chunk
};

// Claims up to budgetBytes in whole chunks and tests them passes times, blocking; progress is
// called on the caller's thread after every chunk. Every way of stopping is in the result; all
// memory is released before it returns.
RAMResult run(int passes, std::uint64_t budgetBytes, const CancelFlagPtr& cancel, const Progress& progress,
              const Readers& readers = {});

} // namespace RAMEngine
