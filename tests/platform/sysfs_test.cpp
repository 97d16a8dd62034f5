/*
 * Tests the Sysfs helpers: integer parsing of attribute text, joining a path to a root so trees
 * can stand in for the real one, listing a folder in natural order, and reading a first line or a
 * byte-limited prefix of a file.
 */
#include "platform/sysfs.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Sysfs, NumbersAreWholeDecimalIntegers)
{
    // Spaces and newlines around the number are allowed; empty text, trailing letters, a fraction
    // or N/A give nullopt.
    struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"45000\n", 45000},    {"  -12 \n", -12},       {"0", 0},
        {"", std::nullopt},    {"\n", std::nullopt},    {"12abc", std::nullopt},
        {"1.5", std::nullopt}, {"N/A\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sysfs::parseInt(c.text), c.value) << c.text;
    // parseUInt takes the whole 64-bit range and refuses any sign, the plus sign included.
    EXPECT_EQ(Sysfs::parseUInt("18446744073709551615\n"), std::uint64_t(18446744073709551615ULL));
    EXPECT_EQ(Sysfs::parseUInt("-1"), std::nullopt);
    EXPECT_EQ(Sysfs::parseUInt("+1"), std::nullopt);
}

TEST(Sysfs, PathsAndListing)
{
    // A root of "/" or an empty root leaves the path as it is; any other root is joined with no
    // doubled slash.
    EXPECT_EQ(Sysfs::at(QStringLiteral("/"), u"/proc/stat"), QStringLiteral("/proc/stat"));
    EXPECT_EQ(Sysfs::at(QString(), u"/proc/stat"), QStringLiteral("/proc/stat"));
    EXPECT_EQ(Sysfs::at(QStringLiteral("/tmp/x/"), u"/proc/stat"), QStringLiteral("/tmp/x/proc/stat"));

    TempTree t;
    for (const char* name : {"hwmon10", "hwmon2", "hwmon0", "hwmon1", "eth0"})
        t.mkdir(QString::fromLatin1(name));
    // Entries come back in natural order, so hwmon10 follows hwmon2; a missing folder lists as
    // empty.
    EXPECT_EQ(Sysfs::list(t.root()), (QStringList{"eth0", "hwmon0", "hwmon1", "hwmon2", "hwmon10"}));
    EXPECT_TRUE(Sysfs::list(t.path(QStringLiteral("missing"))).isEmpty());

    t.write(QStringLiteral("label"), "Package id 0\nsecond\n");
    t.write(QStringLiteral("nolf"), "Tctl");
    // readLine gives the first line without its newline, also for a file with no newline, and
    // nullopt for a missing file; read stops at the byte limit.
    EXPECT_EQ(Sysfs::readLine(t.path(QStringLiteral("label"))), QStringLiteral("Package id 0"));
    EXPECT_EQ(Sysfs::readLine(t.path(QStringLiteral("nolf"))), QStringLiteral("Tctl"));
    EXPECT_EQ(Sysfs::readLine(t.path(QStringLiteral("missing"))), std::nullopt);
    EXPECT_EQ(Sysfs::read(t.path(QStringLiteral("label")), 7), QByteArray("Package"));
}

TEST(Sysfs, NaturalOrder)
{
    QStringList names = {"temp10_input", "temp2_input", "temp1_input", "zram0", "hwmon007", "hwmon8", "a"};
    // Digit runs compare by value: 007 is 7, so hwmon007 sorts before hwmon8.
    std::sort(names.begin(), names.end(), Sysfs::naturalLess);
    EXPECT_EQ(names, (QStringList{"a", "hwmon007", "hwmon8", "temp1_input", "temp2_input", "temp10_input",
                                  "zram0"}));
    // naturalLess is strict, false for equal names, and a name sorts before a longer one that
    // starts with it.
    EXPECT_FALSE(Sysfs::naturalLess(QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_TRUE(Sysfs::naturalLess(QStringLiteral("x"), QStringLiteral("x1")));
}
