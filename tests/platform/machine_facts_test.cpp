/*
 * Feeds MachineFacts text snippets and fixture trees laid out like a Linux root, and checks how
 * the CPU name, the firmware model and serial, and the installed memory are derived. The readers
 * take a root folder, so each test points them at a fixture or a temporary tree, and missing files
 * must lead to an empty or zero result rather than an error.
 */
#include "platform/machine_facts.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Names a fixture tree under linux/ in the test data.
QString tree(const char* name)
{
    return fixturePath(QStringLiteral("linux/") + QLatin1String(name));
}

constexpr std::uint64_t GiB = 1ULL << 30;

} // namespace

TEST(MachineFacts, CpuBrand)
{
    // The first model name wins and is trimmed; when that line is missing or empty the Hardware
    // line is used; a key that only starts with "model name" does not match.
    const std::pair<const char*, const char*> cases[] = {
        {"processor\t: 0\nmodel name\t: Intel(R) Core(TM) i5-7360U CPU @ 2.30GHz\n\nprocessor\t: 1\n"
         "model name\t: something else\n",
         "Intel(R) Core(TM) i5-7360U CPU @ 2.30GHz"},
        {"model name\t:   AMD Ryzen 7 5800X 8-Core Processor   ", "AMD Ryzen 7 5800X 8-Core Processor"},
        // ARM: no model name line; the board's name instead.
        {"processor\t: 0\nBogoMIPS\t: 108.00\nCPU implementer\t: 0x41\n\nHardware\t: BCM2835\n", "BCM2835"},
        {"processor\t: 0\nmodel name\t:\nHardware\t: BCM2711\n", "BCM2711"},
        {"processor\t: 0\nmodel names\t: nope\n", ""},
        {"", ""},
    };
    for (const auto& [text, brand] : cases)
        EXPECT_EQ(MachineFacts::parseCpuBrand(text), QString::fromLatin1(brand)) << text;
    EXPECT_EQ(MachineFacts::cpuBrand(tree("desktop_luks")),
              QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"));
}

TEST(MachineFacts, FirmwareNames)
{
    EXPECT_EQ(MachineFacts::modelIdentifier(tree("macbookpro14_1")), QStringLiteral("MacBookPro14,1"));
    EXPECT_EQ(MachineFacts::serialNumber(tree("macbookpro14_1")), QStringLiteral("C02VK1XYHV2N"));
    EXPECT_TRUE(MachineFacts::serialNumber(tree("thinkpad_t480")).isEmpty()); // unreadable without privilege
    TempTree empty;
    // An empty tree gives an empty model rather than an error.
    EXPECT_TRUE(MachineFacts::modelIdentifier(empty.root()).isEmpty());
}

TEST(MachineFacts, InstalledMemory)
{
    // block_size_bytes is read as hexadecimal: 8000000 is 0x8000000, 134217728 bytes or 128 MiB,
    // and 80000000 is 2 GiB; zero, negative, non-hex and empty text give nothing.
    const std::pair<const char*, std::optional<std::uint64_t>> sizes[] = {
        {"8000000\n", 128ULL << 20}, {"80000000", 2 * GiB}, {"0", std::nullopt},
        {"-8000000", std::nullopt},  {"zz", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& [text, size] : sizes)
        EXPECT_EQ(MachineFacts::parseBlockSize(text), size) << text;

    // Blocks around a hole: 16 of 1 GiB, though MemTotal says 15.3 GiB.
    EXPECT_EQ(MachineFacts::installedMemory(tree("xps_nvme")), 16 * GiB);
    EXPECT_EQ(MachineFacts::installedMemory(tree("desktop_luks")), 32 * GiB);
    // No memory blocks: MemTotal (7.6 GiB) rounded up to a whole GiB.
    EXPECT_EQ(MachineFacts::installedMemory(tree("thinkpad_t480")), 8 * GiB);

    // 128 MiB blocks; names that are not blocks do not count.
    TempTree t;
    t.write(QStringLiteral("sys/devices/system/memory/block_size_bytes"), "8000000\n");
    // 130 memoryN folders at 128 MiB each give 130 × 134217728 bytes; memory_tiers and
    // auto_online_blocks share the prefix but are not counted.
    for (int i = 0; i < 130; ++i)
        t.write(QStringLiteral("sys/devices/system/memory/memory%1/online").arg(i), "1\n");
    t.write(QStringLiteral("sys/devices/system/memory/memory_tiers/x"), "");
    t.write(QStringLiteral("sys/devices/system/memory/auto_online_blocks"), "online\n");
    EXPECT_EQ(MachineFacts::installedMemory(t.root()), 130 * (128ULL << 20));

    TempTree nothing;
    // With neither memory blocks nor MemTotal the result is 0.
    EXPECT_EQ(MachineFacts::installedMemory(nothing.root()), 0u);
}
