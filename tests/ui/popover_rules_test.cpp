/*
 * Pins down the text the popover's rules produce: the health verdict from a score and a to-do
 * list, the care line, the RAM figure, the live cards, the status rows with their warnings, and
 * the quick-clean title. Most tests set Vietnamese first, because the expected strings use
 * Vietnamese words and a decimal comma; only the memory test picks the language per case. The
 * cards and status tests reuse one figures object and change a field or two between checks, so
 * fields set earlier carry into later expectations.
 */
#include "foundation/lang.h"
#include "test_support.h"
#include "ui/popover_rules.h"

#include <gtest/gtest.h>

namespace {

// The memory cases multiply this by fractions such as 6.3 and truncate to whole bytes, so each
// used figure sits at or just below the exact product.
constexpr std::uint64_t GiB = 1ull << 30;

} // namespace

TEST(PopoverVerdict, GoodOnlyFrom85WithNothingToDo)
{
    // The language is a process-wide setting, so each test that compares Vietnamese text sets it
    // itself instead of relying on test order.
    Lang::setEn(false);
    const struct {
        std::optional<std::int64_t> score;
        QStringList todos;
        const char* verdict;
    } cases[] = {
        {85, {}, "Máy đang tốt"},
        {100, {}, "Máy đang tốt"},
        {84, {}, "Máy cần chăm sóc"},
        {85, {u8("Pin nên thay")}, "Máy cần chăm sóc"},
        {0, {}, "Máy cần chăm sóc"},
        // Nothing could be read: no verdict on health, only that something waits.
        {std::nullopt, {}, ""},
        {std::nullopt, {u8("Pin nên thay")}, "Máy cần chăm sóc"},
    };
    // An absent score is streamed as -1, only to label a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(PopoverRules::verdict(c.score, c.todos), u8(c.verdict)) << c.score.value_or(-1);
    // With no score and the second flag off, the care line is the shared unread-health text. With
    // that flag on it says reading is under way. With a score it is the given phrase with a
    // capital first letter.
    EXPECT_EQ(PopoverRules::careLine(std::nullopt, false, false, u8("chưa chăm sóc lần nào")),
              unreadHealthText(false));
    EXPECT_EQ(PopoverRules::careLine(std::nullopt, true, false, u8("chưa chăm sóc lần nào")),
              u8("Đang đọc…"));
    EXPECT_EQ(PopoverRules::careLine(90, false, false, u8("chưa chăm sóc lần nào")),
              u8("Chưa chăm sóc lần nào"));
    // The one-argument form only capitalises the first letter, and an empty phrase stays empty.
    EXPECT_EQ(PopoverRules::careLine(u8("chưa chăm sóc lần nào")), u8("Chưa chăm sóc lần nào"));
    EXPECT_EQ(PopoverRules::careLine(u8("lần chăm sóc gần nhất hôm qua")),
              u8("Lần chăm sóc gần nhất hôm qua"));
    EXPECT_EQ(PopoverRules::careLine(QString()), QString());
}

TEST(PopoverMemory, OneDecimalAndTheTotalCutToWholeGiB)
{
    // Used memory keeps one decimal, rounded: 6.96 GiB shows as 7,0. The total is cut to whole
    // GiB, so 15.9 GiB shows as 15. A zero total shows a dash, with used still shown as 0,0.
    const struct {
        std::uint64_t used, total;
        bool en;
        const char* text;
    } cases[] = {
        {std::uint64_t(6.3 * GiB), 16 * GiB, false, "6,3/16 GB"},
        {std::uint64_t(6.3 * GiB), 16 * GiB, true, "6.3/16 GB"},
        {std::uint64_t(6.3 * GiB), std::uint64_t(15.9 * GiB), false, "6,3/15 GB"},
        {std::uint64_t(6.96 * GiB), 8 * GiB, false, "7,0/8 GB"},
        {0, 0, false, "0,0/—"}, // nothing read
    };
    // The language is passed in, so the same 6.3 GiB gives 6,3 in Vietnamese and 6.3 in English.
    for (const auto& c : cases)
        EXPECT_EQ(PopoverRules::ramText(c.used, c.total, c.en), u8(c.text)) << c.text;
}

TEST(PopoverCards, TemperatureElseFanElseThreeCards)
{
    Lang::setEn(false);
    LiveFigures f;
    // 0.125 shows as 13%, so 12.5 rounds up.
    f.cpu = 0.125;
    f.ramUsed = std::uint64_t(6.3 * GiB);
    f.ramTotal = 16 * GiB;
    // 2,500,000 bytes per second shows as 2,5 MB/s, counted in decimal megabytes.
    f.netDown = 2'500'000;

    const struct {
        const char* name;
        std::optional<double> temp;
        std::optional<int> fan;
        QList<PopoverRules::Mini> cards;
    } cases[] = {
        {"temperature and fan",
         61.5,
         1850,
         {{u8("CPU"), u8("13%")},
          {u8("RAM"), u8("6,3/16 GB")},
          {u8("Nhiệt"), u8("62°C")},
          {u8("Mạng ↓"), u8("2,5 MB/s")}}},
        {"fan only",
         std::nullopt,
         1850,
         {{u8("CPU"), u8("13%")},
          {u8("RAM"), u8("6,3/16 GB")},
          {u8("Quạt"), u8("1.850 vòng/phút")},
          {u8("Mạng ↓"), u8("2,5 MB/s")}}},
        {"neither",
         std::nullopt,
         std::nullopt,
         {{u8("CPU"), u8("13%")}, {u8("RAM"), u8("6,3/16 GB")}, {u8("Mạng ↓"), u8("2,5 MB/s")}}},
    };
    // Temperature wins over fan for the third card: with both, only 62°C appears, from 61.5
    // rounded. The fan shows 1850 with a point as the thousands separator. With neither, the
    // network card moves up and there are three cards.
    for (const auto& c : cases) {
        f.tempC = c.temp;
        f.fanRPM = c.fan;
        EXPECT_EQ(PopoverRules::liveCards(f), c.cards) << c.name;
    }
}

TEST(PopoverStatus, RowsDashesAndWarnings)
{
    Lang::setEn(false);
    DashboardFigures d;
    LiveFigures live;
    live.ssdTotal = 1'000'000'000'000;
    live.ssdFree = 150'000'000'000;

    // Nothing known yet, a desktop without a battery: five rows.
    auto lines = PopoverRules::statusLines(d, live);
    // With default dashboard figures and no battery, there are five rows and none warns. Only the
    // SSD row has a figure: 150,000,000,000 free bytes shows as 150 GB, in decimal gigabytes.
    ASSERT_EQ(lines.size(), 5);
    const char* labels[] = {"Rác có thể dọn", "File lớn hơn 1 GB", "App không dùng >90 ngày", "Mục khởi động",
                            "SSD còn trống"};
    const char* values[] = {"Chưa quét", "—", "—", "—", "150 GB"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].label, u8(labels[i]));
        EXPECT_EQ(lines[i].value, u8(values[i])) << i;
        EXPECT_FALSE(lines[i].warn) << i;
    }

    // Junk: scanning wins; a zero after a scan is a figure; files: a result wins over a running scan.
    const struct {
        const char* name;
        bool scanning;
        std::optional<QDateTime> scannedAt;
        std::int64_t junk;
        std::optional<int> over1GB;
        bool fileScanning;
        const char* junkText;
        const char* filesText;
    } rows[] = {
        {"scanning", true, std::nullopt, 3'000'000'000, std::nullopt, true, "Đang quét…", "Đang quét…"},
        {"stored figure", false, std::nullopt, 3'000'000'000, 2, true, "3,0 GB", "2"},
        {"scanned, nothing", false, QDateTime(QDate(2025, 1, 1), QTime(8, 0)), 0, 0, false, "0,0 MB", "0"},
    };
    // Each row overwrites all five dashboard fields. A junk scan in progress shows the scanning
    // text even beside a stored figure. A file count wins over a running file scan, giving 2. A
    // zero after a recorded scan time shows as 0,0 MB, not as never scanned.
    for (const auto& r : rows) {
        d.scanning = r.scanning;
        d.junkScannedAt = r.scannedAt;
        d.knownJunk = r.junk;
        d.over1GB = r.over1GB;
        d.fileScanning = r.fileScanning;
        lines = PopoverRules::statusLines(d, live);
        EXPECT_EQ(lines[0].value, u8(r.junkText)) << r.name;
        EXPECT_EQ(lines[1].value, u8(r.filesText)) << r.name;
    }

    // Free space: below 15 % warns, 15 % does not, a zero total never does.
    const struct {
        std::int64_t free, total;
        bool warn;
    } space[] = {{149, 1000, true}, {150, 1000, false}, {0, 0, false}, {0, 1000, true}};
    // The warning is free below 15% of the total: 149 of 1000 warns, 150 does not. A zero total
    // never warns, while 0 free of 1000 does.
    for (const auto& c : space) {
        live.ssdFree = c.free;
        live.ssdTotal = c.total;
        EXPECT_EQ(PopoverRules::statusLines(d, live)[4].warn, c.warn) << c.free << "/" << c.total;
    }

    // A battery adds a sixth row.
    live.batteryPercent = 80;
    // A battery level adds a sixth row; charging appends the charging note after a middle dot.
    live.batteryCharging = true;
    lines = PopoverRules::statusLines(d, live);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[5], (PopoverRules::Line{u8("Pin"), u8("80% · đang sạc"), false}));
    // Without charging, the row is only the percentage.
    live.batteryCharging = false;
    EXPECT_EQ(PopoverRules::statusLines(d, live)[5].value, u8("80%"));
    // An installed battery without a level keeps its row, saying so.
    live.batteryPercent.reset();
    // With the level cleared but batteryPresent set, the sixth row stays and says a battery is
    // there with its level unread.
    live.batteryPresent = true;
    lines = PopoverRules::statusLines(d, live);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[5], (PopoverRules::Line{u8("Pin"), u8("Có pin — chưa đọc được mức sạc"), false}));
}

TEST(PopoverQuickClean, TitleByStateAndFigure)
{
    // The cleaning flag wins over the figure. Idle with no figure, the title offers to scan and
    // clean. Idle with 2,100,000,000 bytes, it shows 2,1 GB in decimal gigabytes.
    Lang::setEn(false);
    EXPECT_EQ(PopoverRules::quickCleanTitle(false, 0), u8("Quét & dọn nhanh"));
    EXPECT_EQ(PopoverRules::quickCleanTitle(false, 2'100'000'000), u8("Dọn nhanh 2,1 GB"));
    EXPECT_EQ(PopoverRules::quickCleanTitle(true, 2'100'000'000), u8("Đang dọn…"));
    EXPECT_EQ(PopoverRules::quickCleanTitle(true, 0), u8("Đang dọn…"));
    // siteHost keeps only the host, dropping the scheme, path and query.
    EXPECT_EQ(PopoverRules::siteHost(QUrl(u8("https://shop.example.vn/apps?x=1"))), u8("shop.example.vn"));
}
