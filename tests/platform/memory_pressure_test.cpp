/*
 * Checks how PSI memory pressure text maps to levels and how the swap-out count is read from
 * vmstat text, both from strings and through a root folder.
 */
#include "platform/memory_pressure.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(MemoryPressure, StallSharesToLevels)
{
    struct {
        const char* text;
        std::optional<int> level;
    } cases[] = {
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
         1},
        {"some avg10=9.99 avg60=50.00 avg300=0.00 total=0\nfull avg10=9.99 avg60=0.00 avg300=0.00 total=0\n",
         1},
        {"some avg10=10.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=2.00 avg60=0.00 avg300=0.00 total=0\n",
         2},
        {"some avg10=80.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=10.00 avg60=0.00 avg300=0.00 total=0",
         4},
        {"some avg10=12.5 avg60=0 avg300=0 total=0\n", 2}, // no "full" line
        {"some avg60=1.00\n", std::nullopt},
        {"", std::nullopt},
    };
    // avg10 decides: some at 9.99 stays at 1 despite avg60 at 50, some at 10.00 gives 2, and a
    // line without avg10 gives nothing.
    for (const auto& c : cases)
        EXPECT_EQ(MemoryPressure::parseLevel(c.text), c.level) << c.text;

    TempTree t;
    // A missing pressure file reads as normal, not as unknown.
    EXPECT_EQ(MemoryPressure::level(t.root()), MemoryPressure::kNormal); // no PSI
    t.write(QStringLiteral("proc/pressure/memory"), "full avg10=30.00 avg60=0.00 avg300=0.00 total=0\n");
    EXPECT_EQ(MemoryPressure::level(t.root()), MemoryPressure::kCritical);
}

TEST(MemoryPressure, SwapOuts)
{
    EXPECT_EQ(MemoryPressure::parseSwapOuts("pgpgout 10\npswpin 3\npswpout 4096\npgfault 1\n"),
              std::uint64_t(4096));
    EXPECT_EQ(MemoryPressure::parseSwapOuts("pswpin 3\n"), std::nullopt);
    TempTree t;
    // A missing vmstat gives no count, unlike the pressure file, which falls back to normal.
    EXPECT_EQ(MemoryPressure::swapOuts(t.root()), std::nullopt);
    t.write(QStringLiteral("proc/vmstat"), "nr_free_pages 1\npswpout 7");
    EXPECT_EQ(MemoryPressure::swapOuts(t.root()), std::uint64_t(7));
}
