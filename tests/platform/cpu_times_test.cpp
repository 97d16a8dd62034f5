/*
 * Checks parseCpuTimes, which reads the aggregate cpu line of /proc/stat text into user, nice,
 * system and idle totals. Also checks readCpuTimes, which reads proc/stat under a given root.
 */
#include "platform/cpu_times.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(CpuTimes, RecordedProcStat)
{
    // cpu  69676 0 8874 685131 439 0 302 37 0 0
    const auto t = parseCpuTimes(readAll(fixturePath(QStringLiteral("linux/text/proc_stat"))));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->user, 69676u);
    EXPECT_EQ(t->nice, 0u);
    EXPECT_EQ(t->system, 8874u + 0 + 302 + 37); // irq, softirq and steal count as system
    EXPECT_EQ(t->idle, 685131u + 439);          // waiting for I/O counts as idle
}

TEST(CpuTimes, LineShapes)
{
    // In the second case, system is 30+6+7+8 = 51 and idle is 40+5 = 45; the guest fields 9 and 10
    // are added to nothing. Fewer than four numbers, a non-number, only per-CPU lines, or empty
    // text all fail.
    struct {
        const char* text;
        bool ok;
        std::uint64_t user, nice, system, idle;
    } cases[] = {
        {"cpu  1 2 3 4\n", true, 1, 2, 3, 4},                   // oldest kernels: four fields
        {"cpu 10 20 30 40 5 6 7 8 9 10", true, 10, 20, 51, 45}, // no line end
        {"cpu\t1\t0\t1\t8\n", true, 1, 0, 1, 8},
        {"cpu0 1 2 3 4\ncpu  5 6 7 8\n", true, 5, 6, 7, 8}, // the aggregate line is the one read
        {"cpu  1 2 3\n", false, 0, 0, 0, 0},
        {"cpu  1 2 x 4\n", false, 0, 0, 0, 0},
        {"cpu0 1 2 3 4\n", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto t = parseCpuTimes(c.text);
        ASSERT_EQ(t.has_value(), c.ok) << c.text;
        if (!t)
            continue;
        EXPECT_EQ(t->user, c.user) << c.text;
        EXPECT_EQ(t->nice, c.nice) << c.text;
        EXPECT_EQ(t->system, c.system) << c.text;
        EXPECT_EQ(t->idle, c.idle) << c.text;
    }
}

TEST(CpuTimes, ReadsUnderRoot)
{
    TempTree t;
    // With no proc/stat under the root there is no result.
    EXPECT_FALSE(readCpuTimes(t.root()));
    // proc/stat is read relative to the given root, not from the real /proc.
    t.write(QStringLiteral("proc/stat"), "cpu  7 0 3 90 0 0 0 0 0 0\ncpu0 7 0 3 90 0 0 0 0 0 0\n");
    const auto times = readCpuTimes(t.root());
    ASSERT_TRUE(times);
    EXPECT_EQ(times->idle, 90u);
}
