/*
 * Checks the care flow's wording and choices: the hardware step by battery and S.M.A.R.T. status,
 * the unused-apps step with and without a count, which step is current, the done page's detail and
 * when the Trash purge is offered. Each case starts from default CareRules::Figures, sets one or
 * two fields and reads a step by index, so these tests also pin the step order.
 */
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "ui/care_rules.h"

#include <gtest/gtest.h>

TEST(CareRules, HardwareStepAndDonePage)
{
    Lang::setEn(false);
    const struct {
        bool battery;
        std::optional<std::int64_t> pct;
        QString smart;
        QString title;
        QString value;
    } cases[] = {
        {true, 87, {}, L("Pin & SSD"), L("Pin %@%", 87)},
        {true, std::nullopt, {}, L("Pin & SSD"), L("Pin —")},
        {false, std::nullopt, QStringLiteral("VERIFIED"), L("Ổ SSD"), L("SSD tốt")},
        {false, std::nullopt, QStringLiteral("Failing"), L("Ổ SSD"), L("SSD: %@", QStringLiteral("Failing"))},
    };
    for (const auto& c : cases) {
        CareRules::Figures f;
        f.batteryPresent = c.battery;
        f.batteryPct = c.pct;
        f.smartStatus = c.smart;
        // Step 4 is the hardware step. With a battery the title names it and an unread percentage
        // becomes a dash. Without one only the drive is named: good for VERIFIED, and any other
        // status is quoted.
        const CareRules::Step step = CareRules::steps(f)[4];
        EXPECT_EQ(step.title, c.title);
        EXPECT_EQ(step.value, c.value);
    }
    // Applications unused for long: no count where no last use was read.
    const struct {
        std::optional<int> count;
        QString value, title, tile;
    } unused[] = {
        {3, L("%@ app", 3), L("%@ ứng dụng không mở hơn 90 ngày", 3), L("%@ app cũ", 3)},
        {0, L("%@ app", 0), L("%@ ứng dụng không mở hơn 90 ngày", 0), L("%@ app cũ", 0)},
        {std::nullopt, L("Chưa rõ lần dùng"), L("Ứng dụng không mở hơn 90 ngày"), kDash},
    };
    for (const auto& c : unused) {
        CareRules::Figures f;
        f.unusedApps = c.count;
        EXPECT_EQ(CareRules::steps(f)[2].value, c.value);
        EXPECT_EQ(CareRules::unusedAppsTitle(c.count), c.title);
        EXPECT_EQ(CareRules::unusedAppsTile(c.count), c.tile);
    }

    // current gives the index of the first step not done, 2 here, and nothing once all five are
    // done.
    EXPECT_EQ(CareRules::current({true, true, false, false, false}), 2);
    EXPECT_FALSE(CareRules::current({true, true, true, true, true}));
    EXPECT_EQ(CareRules::resultsTitle(0), L("Không có rác cần dọn — máy đang gọn."));

    CleanResult r;
    r.trashedCount = 3;
    r.emptiedBytes = 500;
    r.errors = {QStringLiteral("a"), QStringLiteral("b")};
    // Three sentences in order: the 3 trashed items, the 500 bytes already emptied as written by
    // fmtGB, and the 2 errors counted as skipped items.
    EXPECT_EQ(CareRules::doneDetail(r),
              L("%@ mục — vẫn khôi phục được. Ổ chỉ trống thêm khi Thùng rác được làm rỗng.", 3) +
                  L(" Đã xoá vĩnh viễn %@ cũ trong Thùng rác.", fmtGB(500)) + L(" %@ mục được bỏ qua.", 2));
    EXPECT_FALSE(CareRules::purgeOffered(r, QString(), false)); // nothing moved
    // One trashed ID is enough to offer the purge; a status text or a true third argument
    // withdraws the offer.
    r.trashedIDs.append(TrashedID{});
    EXPECT_TRUE(CareRules::purgeOffered(r, QString(), false));
    EXPECT_FALSE(CareRules::purgeOffered(r, QString(), true));
    EXPECT_FALSE(CareRules::purgeOffered(r, QStringLiteral("done"), false));
    EXPECT_EQ(CareRules::downloadsValue(std::nullopt), QStringLiteral("—"));
}
