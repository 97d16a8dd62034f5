/*
 * Checks parseMemInfo and memoryUse against recorded kernel meminfo text and small hand-written
 * inputs, plus the zram readers. memoryUse takes the parsed fields and a zram byte count, which it
 * adds to compressed memory. Values in kB are turned into bytes by multiplying by 1024.
 */
#include "platform/memory_info.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(MemoryInfo, RecordedKernels)
{
    constexpr std::uint64_t k = 1024;
    struct {
        const char* file;
        std::uint64_t total, app, wired, compressed;
    } cases[] = {
        // 6.x: Zswap and SecPageTables present.
        {"linux/text/meminfo", 24682192 * k, (17956 + 12128) * k, (34780 + 2916 + 1948 + 0) * k, 0},
        // 5.10: neither line exists.
        {"linux/text/meminfo_5_10", 8029392 * k, (2911264 + 412644) * k, (124596 + 18944 + 52312) * k, 0},
    };
    for (const auto& c : cases) {
        // The expected sums show which fields feed each figure; on 5.10 the lines that kernel
        // lacks simply drop out of the sums instead of failing the parse.
        const auto info = parseMemInfo(readAll(fixturePath(QString::fromLatin1(c.file))));
        ASSERT_TRUE(info) << c.file;
        const MemoryUse use = memoryUse(*info, 0);
        EXPECT_EQ(use.total, c.total) << c.file;
        EXPECT_EQ(use.app, c.app) << c.file;
        EXPECT_EQ(use.wired, c.wired) << c.file;
        EXPECT_EQ(use.compressed, c.compressed) << c.file;
    }
    const auto old = parseMemInfo(readAll(fixturePath(QStringLiteral("linux/text/meminfo_5_10"))));
    EXPECT_EQ(old->field("HugePages_Total"), std::uint64_t(0)); // a line without a unit
    EXPECT_EQ(old->field("Zswap"), std::nullopt);
}

TEST(MemoryInfo, CompressedMemory)
{
    const auto info = parseMemInfo("MemTotal: 1000 kB\nZswap:   10 kB\nZswapped: 40 kB\n");
    ASSERT_TRUE(info);
    // Zswap 10 kB is 10240 bytes, plus the 5000 zram bytes passed in; Zswapped does not count.
    EXPECT_EQ(memoryUse(*info, 5000).compressed, 10 * 1024u + 5000);

    // orig_data_size compr_data_size mem_used_total mem_limit mem_used_max same_pages ...
    EXPECT_EQ(parseZramMmStat("  4096000  1024000  1232896        0  1232896       12        0        0\n"),
              std::uint64_t(1232896));
    // Only the third column is taken, so text too short to reach it gives nothing.
    EXPECT_EQ(parseZramMmStat("1 2\n"), std::nullopt);

    TempTree t;
    EXPECT_EQ(readZramBytes(t.root()), 0u);
    t.write(QStringLiteral("sys/block/zram0/mm_stat"), "100 50 700 0 700 0 0 0\n");
    t.write(QStringLiteral("sys/block/zram1/mm_stat"), "100 50 300 0 300 0 0 0\n");
    t.write(QStringLiteral("sys/block/loop0/mm_stat"), "100 50 999999 0 0 0 0 0\n");
    t.mkdir(QStringLiteral("sys/block/zram2")); // set up but not yet sized: no mm_stat
    // Only zram devices count: 700 + 300 = 1000; loop0 is ignored and zram2, having no mm_stat,
    // adds nothing.
    EXPECT_EQ(readZramBytes(t.root()), 1000u);
}

TEST(MemoryInfo, BadText)
{
    EXPECT_FALSE(parseMemInfo(""));
    EXPECT_FALSE(parseMemInfo("MemFree: 10 kB\n")); // no total
    // Unreadable lines and values are skipped rather than rejecting the text; only a missing
    // MemTotal rejects it.
    const auto info = parseMemInfo("garbage\nMemTotal: 2048 kB\nAnonPages: lots kB\nShmem: 1 kB");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("MemTotal"), 2048u * 1024);
    EXPECT_EQ(info->field("AnonPages"), std::nullopt);
    // AnonPages could not be read, so app is Shmem alone: 1 kB is 1024 bytes.
    EXPECT_EQ(memoryUse(*info, 0).app, 1024u);
}
