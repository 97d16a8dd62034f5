/*
 * Checks the texts and figures that CleanRules derives for the clean screen. These are the line
 * and size shown for each junk kind, the ring's figure, caption and fraction, the clean button
 * title, the disk shares in the body text, the subtitle, the notice naming unreadable categories,
 * and how many rows a category lists. Each test first calls Lang::setEn(false), so the expected
 * strings are the Vietnamese ones, with a comma as the decimal mark.
 */
#include "clean/clean_rules.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// One item is made per size, each under its own path numbered by position. The denied flag marks a
// category that the sub line and the access notice treat as unreadable.
JunkCategory category(JunkKind kind, const QList<std::int64_t>& sizes, bool denied = false)
{
    JunkCategory c;
    c.kind = kind;
    c.denied = denied;
    for (std::int64_t s : sizes)
        c.items.append(JunkItem{QStringLiteral("/h/x%1").arg(c.items.size()), s, {}, {}});
    return c;
}

} // namespace

TEST(CleanRules, KindLinesSizesAndFigures)
{
    Lang::setEn(false);
    const JunkCategory denied = category(JunkKind::caches, {}, true);
    const JunkCategory downloads = category(JunkKind::downloads, {5, 7});
    // Each row pairs a kind with a denied category, no category (nullptr) or a filled one. The
    // size column shows a dash unless items exist; the downloads category shows its total, 5 + 7 =
    // 12 bytes, through fmtGB, and its line counts its 2 files.
    const struct {
        JunkKind kind;
        const JunkCategory* c;
        QString sub;
        QString size;
    } cases[] = {
        {JunkKind::caches, &denied, L("Chưa có quyền đọc"), QStringLiteral("—")},
        {JunkKind::caches, nullptr, L("Chrome, Zalo, Spotify… tự tạo lại khi cần"), QStringLiteral("—")},
        {JunkKind::downloads, nullptr, L("Dữ liệu của bạn — không tự chọn"), QStringLiteral("—")},
        {JunkKind::downloads, &downloads, L("%@ file > 90 ngày · dữ liệu của bạn, tự chọn từng file", 2),
         fmtGB(12)},
        {JunkKind::iosBackup, nullptr, L("Chỉ hiển thị — {app} không dọn mục này"), QStringLiteral("—")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanRules::sub(c.kind, c.c), c.sub);
        EXPECT_EQ(CleanRules::kindSize(c.c), c.size);
    }
    // The ring writes the picked size as the clean button does, its unit under it.
    const struct {
        bool scanned;
        std::int64_t bytes;
        const char *figure, *caption, *button;
    } rings[] = {
        {false, 0, "—", "GB rác", "Dọn 0,0 MB"},
        {true, 0, "0,0", "MB rác", "Dọn 0,0 MB"},
        {true, 3'100'000, "3,1", "MB rác", "Dọn 3,1 MB"},
        {true, 65'000'000, "65", "MB rác", "Dọn 65 MB"},
        {true, 2'350'000'000, "2,4", "GB rác", "Dọn 2,4 GB"},
        {true, 1'500'000'000'000, "1,5", "TB rác", "Dọn 1,5 TB"},
    };
    for (const auto& r : rings) {
        EXPECT_EQ(CleanRules::ringFigure(r.scanned, r.bytes), u8(r.figure)) << r.bytes;
        EXPECT_EQ(CleanRules::ringCaption(r.scanned, r.bytes), u8(r.caption)) << r.bytes;
        EXPECT_EQ(CleanRules::cleanTitle(false, r.bytes), u8(r.button)) << r.bytes;
    }
    // A zero total gives a fraction of 0 instead of dividing.
    EXPECT_DOUBLE_EQ(CleanRules::ringFraction(5, 0), 0.0);
    EXPECT_DOUBLE_EQ(CleanRules::ringFraction(1, 4), 0.25);
    // No disk total: both shares 0, never a division by zero.
    EXPECT_TRUE(CleanRules::body(true, 10, 0, 0, 0).contains(QStringLiteral("từ 0% lên khoảng 0%")));
    // 150 of 1000 gives 15%, and adding the 100 passed first gives about 25%.
    EXPECT_TRUE(CleanRules::body(true, 100, 1000, 150, 0).contains(QStringLiteral("từ 15% lên khoảng 25%")));
    // A nonzero last argument appends the sentence about what was moved to the Trash this week.
    EXPECT_TRUE(CleanRules::body(true, 0, 1000, 150, 3)
                    .endsWith(L(" Tuần này đã chuyển %@ vào Thùng rác.", fmtGB(3))));
}

TEST(CleanRules, SubtitleAndAccessNotice)
{
    Lang::setEn(false);
    // While scanning, the subtitle ignores the week total.
    EXPECT_EQ(CleanRules::subtitle(true, QDateTime::currentDateTime(), 5),
              L("Đang quét… (chỉ đọc, chưa xoá gì)"));
    EXPECT_EQ(CleanRules::subtitle(false, std::nullopt, 5),
              L("Tuần này đã chuyển %@ vào Thùng rác", fmtGB(5)));
    EXPECT_EQ(CleanRules::subtitle(false, std::nullopt, 0), L("Chưa quét · bấm Quét để tìm rác an toàn"));
    const QList<JunkCategory> junk = {category(JunkKind::caches, {}, true),
                                      category(JunkKind::downloads, {1}), category(JunkKind::logs, {}, true)};
    // Denied categories are named by title, joined with a comma in list order, and the readable
    // downloads category is skipped. With no denied category the notice is empty.
    EXPECT_TRUE(CleanRules::accessNotice(junk).contains(title(JunkKind::caches) + QStringLiteral(", ") +
                                                        title(JunkKind::logs)));
    EXPECT_TRUE(CleanRules::accessNotice({category(JunkKind::caches, {1})}).isEmpty());
    // Caches list at most 60 rows, while 200 downloads all show.
    EXPECT_EQ(CleanRules::shownRows(category(JunkKind::caches, QList<std::int64_t>(61, 1))), 60);
    EXPECT_EQ(CleanRules::shownRows(category(JunkKind::downloads, QList<std::int64_t>(200, 1))), 200);
}
