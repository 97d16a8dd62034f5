/*
 * Checks readNetCounters on a fixture tree and on a hand-built sys/class/net: only interfaces with
 * a device entry and both byte counters are listed.
 */
#include "platform/net_counters.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(NetCounters, HardwareInterfacesOnly)
{
    const auto list = readNetCounters(fixturePath(QStringLiteral("linux/thinkpad")));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2); // lo and docker0 have no device
    EXPECT_EQ(list->at(0).name, QStringLiteral("eth0"));
    EXPECT_EQ(list->at(0).rx, 1000u);
    EXPECT_EQ(list->at(0).tx, 2000u);
    EXPECT_EQ(list->at(1).name, QStringLiteral("wlp3s0"));
    EXPECT_EQ(list->at(1).rx, 52'000'000'000u); // beyond 32 bits
}

TEST(NetCounters, MissingPieces)
{
    TempTree t;
    // With no sys/class/net at all there is no list, which differs from a folder holding nothing
    // countable, which gives an empty list.
    EXPECT_FALSE(readNetCounters(t.root()));
    t.mkdir(QStringLiteral("sys/class/net/lo"));
    const auto onlyLoopback = readNetCounters(t.root());
    ASSERT_TRUE(onlyLoopback); // listed, nothing counted
    EXPECT_TRUE(onlyLoopback->isEmpty());

    t.mkdir(QStringLiteral("sys/class/net/eth0/device"));
    // eth0 has a device but no tx_bytes, so it is dropped and only usb0 is listed.
    t.write(QStringLiteral("sys/class/net/eth0/statistics/rx_bytes"), "5\n"); // tx missing
    t.mkdir(QStringLiteral("sys/class/net/usb0/device"));
    t.write(QStringLiteral("sys/class/net/usb0/statistics/rx_bytes"), "7\n");
    t.write(QStringLiteral("sys/class/net/usb0/statistics/tx_bytes"), "9\n");
    const auto list = readNetCounters(t.root());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0).name, QStringLiteral("usb0"));
}
