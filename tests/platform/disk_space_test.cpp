/*
 * Checks that diskSpace reports a positive total, with available between zero and total, and
 * nothing for a missing path.
 */
#include "platform/disk_space.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(DiskSpace, Volume)
{
    TempTree t;
    const auto space = diskSpace(t.root());
    ASSERT_TRUE(space);
    EXPECT_GT(space->total, 0);
    EXPECT_GE(space->available, 0);
    EXPECT_LE(space->available, space->total);
    EXPECT_FALSE(diskSpace(t.path(QStringLiteral("missing"))));
}
