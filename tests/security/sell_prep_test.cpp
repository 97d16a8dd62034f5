/*
 * Tests the checklist for selling a machine. SellItems holds a fixed list of seven items;
 * SellRules turns one SellChecks reading into ticks (doneByFacts) and into one finding per item.
 * SellPrepModel keeps the user's own ticks and adds those of each background reading. All ages are
 * measured against the fixed kNow, and the model's reader waits on a PrepGate, so the test decides
 * when each reading ends.
 */
#include "lang_scope.h"

#include "security/sell_prep_model.h"

#include <QSemaphore>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The clock for every rule and for the model, so backup ages given in seconds are exact.
const QDateTime kNow(QDate(2025, 6, 14), QTime(21, 0), QTimeZone::utc());

// An age puts lastBackup that many seconds before kNow. With no age, lastBackup stays empty and
// backupText is set, which then becomes the backup finding. The other facts default to unread, so
// a case sets only what it tests.
SellChecks checksWith(std::optional<qint64> backupAgeSeconds, OnOff iCloud = OnOff::unknown,
                      OnOff findMy = OnOff::unknown, std::optional<int> paired = std::nullopt)
{
    SellChecks c;
    if (backupAgeSeconds)
        c.lastBackup = kNow.addSecs(-*backupAgeSeconds);
    else
        c.backupText = QStringLiteral("Chưa cài Time Machine");
    c.iCloud = iCloud;
    c.findMy = findMy;
    c.pairedBT = paired;
    return c;
}

// Turns items into raw ints so they compare against plain lists such as {0, 2}.
QList<int> raw(const QList<SellItem>& items)
{
    QList<int> out;
    for (SellItem i : items)
        out.append(rawValue(i));
    return out;
}

constexpr qint64 kDay = 86400;

// A reader that waits until the test lets it finish, and counts its runs.
struct PrepGate {
    QSemaphore release;
    // Atomic because the reader increments it on its own thread while the test reads it.
    std::atomic<int> runs{0};
    SellChecks checks;
};

std::unique_ptr<SellPrepModel> gatedModel(const std::shared_ptr<PrepGate>& gate)
{
    return std::make_unique<SellPrepModel>(
        [gate](const QString& home) {
            // The model must hand its reader the home path it was built with.
            EXPECT_EQ(home, QStringLiteral("/home/someone"));
            ++gate->runs;
            gate->release.acquire();
            return gate->checks;
        },
        QStringLiteral("/home/someone"), [] { return kNow; });
}

} // namespace

TEST(SellItems, RawValuesTitlesAndIcons)
{
    LangScope vi(false);
    // Raw values run 0 to 6 in allCases order and round-trip through sellItemFromRaw; -1 and 7
    // give none.
    ASSERT_EQ(SellItems::allCases().size(), 7u);
    for (int raw = 0; raw < kSellItemCount; ++raw) {
        const SellItem item = SellItems::allCases()[size_t(raw)];
        EXPECT_EQ(rawValue(item), raw);
        EXPECT_EQ(sellItemFromRaw(raw), item);
        EXPECT_FALSE(SellItems::title(item).isEmpty());
        EXPECT_FALSE(SellItems::guide(item).isEmpty());
    }
    EXPECT_EQ(sellItemFromRaw(-1), std::nullopt);
    EXPECT_EQ(sellItemFromRaw(7), std::nullopt);
    EXPECT_EQ(SellItems::title(SellItem::findMy), QStringLiteral("Tắt Tìm Mac"));
    EXPECT_EQ(SellItems::icon(SellItem::erase), QStringLiteral("eraser.fill"));
    EXPECT_TRUE(SellItems::guide(SellItem::erase).endsWith(QStringLiteral("Kelvaro không tự xoá gì.")));
}

TEST(SellRules, WhatTheFactsTickAndSay)
{
    LangScope vi(false);
    struct Case {
        const char* name;
        SellChecks checks;
        QList<int> ticked;
        SellItem item;
        std::optional<SellRules::Finding> finding;
    };
    // Builds the expected finding from a UTF-8 literal and a level.
    const auto found = [](const char* text, Level lv) {
        return SellRules::Finding{QString::fromUtf8(text), lv};
    };
    // Ticks and levels use different edges at seven days (604800 s). A backup is ticked only when
    // younger, so 604799 s ticks and 604800 s does not. The finding warns only when older, so
    // 604800 s stays ok and 604801 s warns. iCloud partial reads as signed out but is not ticked,
    // and unread facts give no finding. The last three items are never found; even all-good facts
    // tick only backup, iCloud, Find My and Bluetooth.
    const Case cases[] = {
        {"backup six days old",
         checksWith(6 * kDay),
         {0},
         SellItem::backup,
         found("Lần gần nhất: 08/06/2025", Level::ok)},
        {"backup eight days old",
         checksWith(8 * kDay),
         {},
         SellItem::backup,
         found("Lần gần nhất: 06/06/2025", Level::warn)},
        {"backup exactly seven days old: not ticked, yet ok",
         checksWith(7 * kDay),
         {},
         SellItem::backup,
         found("Lần gần nhất: 07/06/2025", Level::ok)},
        {"backup a second short of seven days",
         checksWith(7 * kDay - 1),
         {0},
         SellItem::backup,
         found("Lần gần nhất: 07/06/2025", Level::ok)},
        {"backup a second past seven days",
         checksWith(7 * kDay + 1),
         {},
         SellItem::backup,
         found("Lần gần nhất: 07/06/2025", Level::warn)},
        {"no backup found",
         checksWith(std::nullopt),
         {},
         SellItem::backup,
         found("Chưa cài Time Machine", Level::warn)},
        {"iCloud signed in",
         checksWith(std::nullopt, OnOff::on),
         {},
         SellItem::icloud,
         found("Vẫn đang đăng nhập", Level::warn)},
        {"iCloud signed out",
         checksWith(std::nullopt, OnOff::off),
         {1},
         SellItem::icloud,
         found("Đã đăng xuất", Level::ok)},
        {"iCloud partial: said signed out, not ticked",
         checksWith(std::nullopt, OnOff::partial),
         {},
         SellItem::icloud,
         found("Đã đăng xuất", Level::ok)},
        {"iCloud unknown", checksWith(std::nullopt, OnOff::unknown), {}, SellItem::icloud, std::nullopt},
        {"Find My on",
         checksWith(std::nullopt, OnOff::unknown, OnOff::on),
         {},
         SellItem::findMy,
         found("Vẫn đang bật", Level::bad)},
        {"Find My off",
         checksWith(std::nullopt, OnOff::unknown, OnOff::off),
         {2},
         SellItem::findMy,
         found("Đã tắt", Level::ok)},
        {"Find My unknown", checksWith(std::nullopt), {}, SellItem::findMy, std::nullopt},
        {"no devices left",
         checksWith(std::nullopt, OnOff::unknown, OnOff::unknown, 0),
         {5},
         SellItem::bluetooth,
         found("Không còn thiết bị nào", Level::ok)},
        {"three devices",
         checksWith(std::nullopt, OnOff::unknown, OnOff::unknown, 3),
         {},
         SellItem::bluetooth,
         found("Còn 3 thiết bị đã ghép đôi", Level::warn)},
        {"devices unreadable", checksWith(std::nullopt), {}, SellItem::bluetooth, std::nullopt},
        {"Messages: never found",
         checksWith(1, OnOff::off, OnOff::off, 0),
         {0, 1, 2, 5},
         SellItem::messages,
         std::nullopt},
        {"the App Store: never found", checksWith(1), {0}, SellItem::appStore, std::nullopt},
        {"erasing: never found", checksWith(1), {0}, SellItem::erase, std::nullopt},
    };
    for (const Case& c : cases) {
        // Ticks are compared as an ordered list of raw values, not as a set.
        EXPECT_EQ(raw(SellRules::doneByFacts(c.checks, kNow)), c.ticked) << c.name;
        const auto got = SellRules::finding(c.item, c.checks, kNow);
        EXPECT_EQ(got, c.finding) << c.name << ": " << (got ? got->text.toStdString() : "none");
    }
    // The explanation follows the language of the moment, not that of the reading.
    {
        LangScope en(true);
        EXPECT_EQ(SellRules::finding(SellItem::backup, checksWith(std::nullopt), kNow)->text,
                  QStringLiteral("Time Machine is not set up"));
    }
    // Before the first reading nothing is found.
    for (const SellItem item : SellItems::allCases())
        EXPECT_EQ(SellRules::finding(item, std::nullopt, kNow), std::nullopt);
}

TEST(SellPrepModel, TicksComeFromTheUserAndFromEachReading)
{
    auto gate = std::make_shared<PrepGate>();
    gate->checks = checksWith(2 * kDay, OnOff::on, OnOff::off, 3);
    const std::unique_ptr<SellPrepModel> model = gatedModel(gate);
    SellPrepModel& m = *model;

    m.applyAuto(); // no reading yet: nothing
    EXPECT_TRUE(m.done().isEmpty());
    // A user tick on erase (6); messages ticked and then unticked cancel out.
    m.toggle(SellItem::erase);
    m.toggle(SellItem::messages);
    m.toggle(SellItem::messages);
    EXPECT_EQ(m.done(), QSet<int>({6}));

    // refresh starts the reader off the test thread. The reader stays blocked on the gate, so
    // reading() is still true here.
    m.refresh();
    EXPECT_TRUE(m.reading());
    m.refresh(); // a second request while reading does nothing
    gate->release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.reading(); }, 5000));
    // One run only: the second refresh did not start another.
    EXPECT_EQ(gate->runs.load(), 1);
    ASSERT_TRUE(m.checks().has_value());
    EXPECT_EQ(m.done(), QSet<int>({0, 2, 6})); // backup and Find My added, the user's tick kept
    // Three paired devices give a warn finding but no tick.
    EXPECT_EQ(m.autoFinding(SellItem::bluetooth)->level, Level::warn);

    // Unticking an automatic tick holds until the next reading.
    m.toggle(SellItem::findMy);
    m.toggle(SellItem::backup);
    EXPECT_EQ(m.done(), QSet<int>({6}));
    // The next reading no longer shows the backup done: only Find My comes back.
    gate->checks = checksWith(9 * kDay, OnOff::on, OnOff::off, 3);
    // The release is given before refresh, so the semaphore already holds the permit the next run
    // takes.
    gate->release.release();
    m.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.reading(); }, 5000));
    EXPECT_EQ(gate->runs.load(), 2);
    // Nine days is past seven, so backup (0) stays off; Find My reads off again, so 2 returns.
    EXPECT_EQ(m.done(), QSet<int>({2, 6}));
    // Facts that no longer hold never untick.
    gate->checks = checksWith(std::nullopt, OnOff::on, OnOff::on, std::nullopt);
    gate->release.release();
    m.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.reading(); }, 5000));
    EXPECT_EQ(m.done(), QSet<int>({2, 6}));
    // The finding, unlike the ticks, follows the latest reading: devices unread now give none.
    EXPECT_EQ(m.autoFinding(SellItem::bluetooth), std::nullopt);
}
