/*
 * Checks the home screen's rules: the caption under the score, the greeting and machine-name line,
 * the shortcut tiles, the care and share buttons and the score ring. Each test fixes the language
 * through Lang::setEn before texts are compared. Tests that switch to English set Vietnamese back
 * before they end, since later tests read the same setting. Inputs come as tables of cases, or for
 * tiles through with(), which starts from default DashboardFigures and lets a lambda set only the
 * fields a case needs.
 */
#include "foundation/lang.h"
#include "health/machine_info.h"
#include "test_support.h"
#include "ui/home_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Default figures with a few set.
DashboardFigures with(const std::function<void(DashboardFigures&)>& set)
{
    // Defaults stand for first launch, so a case differs from it only by what set changes.
    DashboardFigures f;
    set(f);
    return f;
}

} // namespace

TEST(HomeCaption, NoScoreThenJunkThenTheFirstToDo)
{
    Lang::setEn(false);
    const std::optional<std::int64_t> none;
    // The table fixes the precedence. An unknown score beats junk and to-dos, and while the first
    // scan runs it only says reading. With a score, junk of at least 500,000,000 bytes comes
    // before any to-do, so 499,999,999 falls through to the first to-do, its first letter lowered,
    // or to the tidy line. 12,400,000,000 bytes is written 12 GB, and 500,000,000 is written 0,5
    // GB.
    const struct {
        QStringList todos;
        std::int64_t junk;
        std::optional<std::int64_t> score;
        bool firstScan;
        bool battery; // a battery is installed
        const char* caption;
    } cases[] = {
        {{}, 0, 100, false, false, "Máy đang gọn gàng, không có việc cần làm."},
        {{}, 499'999'999, 100, false, true, "Máy đang gọn gàng, không có việc cần làm."},
        {{}, 500'000'000, 100, false, true, "Dọn 0,5 GB rác để máy nhẹ hơn."},
        {{u8("Pin nên thay")}, 12'400'000'000, 40, false, true, "Dọn 12 GB rác để máy nhẹ hơn."},
        {{u8("Pin nên thay"), u8("Ổ sắp đầy")}, 499'999'999, 40, false, true, "Nên làm: pin nên thay."},
        {{u8("Ổ sắp đầy")}, 0, 90, false, false, "Nên làm: ổ sắp đầy."},
        {{},
         0,
         none,
         false,
         false,
         "Chưa đọc được sức khoẻ máy: không có pin và ổ đĩa không cho đọc S.M.A.R.T."},
        {{u8("Ổ sắp đầy")},
         12'400'000'000,
         none,
         false,
         false,
         "Chưa đọc được sức khoẻ máy: không có pin và ổ đĩa không cho đọc S.M.A.R.T."},
        // An installed battery whose health was not read is not called missing.
        {{},
         0,
         none,
         false,
         true,
         "Chưa đọc được sức khoẻ máy: chưa đọc được tình trạng pin và ổ đĩa không cho đọc S.M.A.R.T."},
        // Before the first scan ends there is no score yet, and no reason to give for it.
        {{}, 0, none, true, false, "Đang đọc…"},
        {{u8("Ổ sắp đầy")}, 12'400'000'000, none, true, false, "Đang đọc…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeRules::caption(c.score, c.firstScan, c.battery, c.todos, c.junk), u8(c.caption))
            << c.caption;
    // The English wording of the two no-score cases.
    Lang::setEn(true);
    EXPECT_EQ(HomeRules::caption(none, false, false, {}, 0),
              u8("Health could not be read: there is no battery and the drive gives no S.M.A.R.T. reading."));
    EXPECT_EQ(HomeRules::caption(none, true, false, {}, 0), u8("Reading…"));
    Lang::setEn(false);
}

TEST(HomeGreeting, NameAndWhetherAnythingWaits)
{
    // An empty name falls back to a plain hello. In English a name is greeted with Hi and no name
    // with Hello.
    struct Case {
        QString name;
        QString text;
        bool en;
        bool hasTodos;
        bool scoreKnown;
    };
    // Health that was not read is never called fine; a waiting to-do is a reading of its own.
    const Case cases[] = {
        {u8("An"), u8("Chào An. Máy đang ổn."), false, false, true},
        {u8("An"), u8("Chào An. Máy cần chăm sóc một chút."), false, true, true},
        {QString(), u8("Xin chào. Máy đang ổn."), false, false, true},
        {u8("An"), u8("Chào An."), false, false, false},
        {QString(), u8("Xin chào. Máy cần chăm sóc một chút."), false, true, false},
        {u8("An"), u8("Hi An. Your computer needs a little care."), true, true, true},
        {QString(), u8("Hello. Your computer is doing fine."), true, false, true},
        {u8("An"), u8("Hi An."), true, false, false},
    };
    for (const Case& c : cases) {
        // Each case sets its own language, so Vietnamese is set again after the loop, before
        // infoLine.
        Lang::setEn(c.en);
        EXPECT_EQ(HomeRules::greeting(c.name, c.hasTodos, c.scoreKnown), c.text) << c.text.toStdString();
    }
    Lang::setEn(false);
    // infoLine joins the model and the last-care text with a spaced middle dot.
    EXPECT_EQ(HomeRules::infoLine(u8("MacBook Air (M2, 2022)"), u8("chưa chăm sóc lần nào")),
              u8("MacBook Air (M2, 2022) · chưa chăm sóc lần nào"));
}

// Before the first scan ends the launch placeholder's name is no reading: no machine is called a Mac.
TEST(HomeInfoLine, TheNameIsNeutralUntilTheFirstScanEnds)
{
    MachineInfo launch; // the placeholder's given name
    MachineInfo mac;
    mac.modelIdentifier = u8("MacBookAir10,1");
    mac.givenName = u8("MacBook Air");
    MachineInfo other;
    other.modelIdentifier = u8("XPS 13 9310");
    // This machine has no given name and an identifier that is not a Mac's. Once scanned, it still
    // gets the neutral word.
    other.givenName.clear();
    const struct {
        const char* name;
        const MachineInfo& machine;
        bool firstScan;
        const char* vi;
        const char* en;
    } cases[] = {
        {"launch placeholder", launch, true, "Máy tính", "Computer"},
        {"a Mac not scanned yet", mac, true, "Máy tính", "Computer"},
        {"a Mac scanned", mac, false, "MacBook Air", "MacBook Air"},
        {"another machine scanned", other, false, "Máy tính", "Computer"},
    };
    for (const auto& c : cases) {
        for (const bool english : {false, true}) {
            Lang::setEn(english);
            // While the first scan runs, even a Mac's given name is held back. Both languages are
            // checked for each case.
            EXPECT_EQ(dashboardName(c.machine, c.firstScan), u8(english ? c.en : c.vi)) << c.name;
        }
    }
    Lang::setEn(false);
}

TEST(HomeTiles, FiguresNotKnownYetAreADash)
{
    Lang::setEn(false);
    const QDateTime scanned(QDate(2025, 3, 10), QTime(9, 0));
    struct Expect {
        const char* value;
        const char* label;
    };
    const struct {
        const char* name;
        DashboardFigures f;
        Expect junk, files, apps, startup;
    } cases[] = {
        {"first launch",
         {},
         {"—", "Chưa quét rác"},
         {"—", "Lớn hơn 1 GB"},
         {"—", "Không mở hơn 90 ngày"},
         {"—", "Tự chạy cùng máy"}},
        {"stored junk from an earlier run",
         with([&](DashboardFigures& f) { f.knownJunk = 1'200'000'000; }),
         {"1,2 GB", "Rác có thể dọn"},
         {"—", "Lớn hơn 1 GB"},
         {"—", "Không mở hơn 90 ngày"},
         {"—", "Tự chạy cùng máy"}},
        {"a scan that found nothing, lists loaded and empty",
         with([&](DashboardFigures& f) {
             // A scan time without knownJunk is a finished scan that found nothing, so junk shows
             // 0,0 MB. Lists that loaded empty show 0 rather than the dash.
             f.junkScannedAt = scanned;
             f.over1GB = 0;
             f.unusedApps = 0;
             f.activeStartup = 0;
         }),
         {"0,0 MB", "Rác có thể dọn"},
         {"0 file", "Lớn hơn 1 GB"},
         {"0 app", "Không mở hơn 90 ngày"},
         {"0 mục", "Tự chạy cùng máy"}},
        {"scans running",
         with([&](DashboardFigures& f) {
             f.scanning = true;
             f.knownJunk = 2'100'000'000;
             f.fileScanning = true;
             f.unusedApps = 3;
             f.activeStartup = 12;
         }),
         {"2,1 GB", "Đang quét rác…"},
         {"—", "Đang tìm file lớn…"},
         {"3 app", "Không mở hơn 90 ngày"},
         {"12 mục", "Tự chạy cùng máy"}},
        {"junk scan running before any figure, file rescan over an earlier result",
         with([&](DashboardFigures& f) {
             // A running scan only changes a tile's label. A value already known stays, so the
             // earlier 4 files remain, while junk with no figure yet stays a dash.
             f.scanning = true;
             f.over1GB = 4;
             f.fileScanning = true;
         }),
         {"—", "Đang quét rác…"},
         {"4 file", "Đang tìm file lớn…"},
         {"—", "Không mở hơn 90 ngày"},
         {"—", "Tự chạy cùng máy"}},
    };
    for (const auto& c : cases) {
        const auto tiles = HomeRules::tiles(c.f);
        const Expect expected[] = {c.junk, c.files, c.apps, c.startup};
        // Tiles are compared by position, which fixes the order: junk, large files, unused apps,
        // startup items.
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].value, u8(expected[i].value)) << c.name << " tile " << i;
            EXPECT_EQ(tiles[i].label, u8(expected[i].label)) << c.name << " tile " << i;
        }
    }
}

TEST(HomeTiles, LeadToTheirScreensWithTheirTints)
{
    const auto tiles = HomeRules::tiles({});
    const Screen targets[] = {Screen::clean, Screen::bigfiles, Screen::uninstall, Screen::startup};
    const char* icons[] = {"trash.fill", "doc.fill", "square.grid.2x2.fill", "power"};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].target, targets[i]);
        // A tile's colour is taken from its target screen, so the two cannot drift apart.
        EXPECT_EQ(tiles[i].tint, Screens::tint(targets[i]));
        EXPECT_EQ(tiles[i].icon, QString::fromLatin1(icons[i]));
    }
}

TEST(HomeButtons, CareAndShareTitles)
{
    Lang::setEn(false);
    EXPECT_EQ(HomeRules::careTitle(false), u8("Chăm sóc máy"));
    EXPECT_EQ(HomeRules::careTitle(true), u8("Đang quét…"));
    EXPECT_EQ(HomeRules::shareTitle(QString()), u8("Tạo ảnh điểm"));
    EXPECT_EQ(HomeRules::shareTitle(u8("Đã lưu ảnh ra Desktop")), u8("Đã lưu ảnh ra Desktop"));
    EXPECT_EQ(HomeRules::shareHelp(87, false, true, true), u8("Lưu ảnh \"Mac của tôi 87 điểm\" ra Desktop"));
    // Without a score the help gives the unread reason, whose wording follows the third argument,
    // the battery flag. A true second argument, the first scan still running, turns it into the
    // reading text.
    EXPECT_EQ(HomeRules::shareHelp(std::nullopt, false, false, false), unreadHealthText(false));
    EXPECT_EQ(HomeRules::shareHelp(std::nullopt, false, true, false), unreadHealthText(true));
    EXPECT_EQ(HomeRules::shareHelp(std::nullopt, true, true, false), u8("Đang đọc…"));
    EXPECT_EQ(scoreText(87), u8("87"));
    EXPECT_EQ(scoreText(std::nullopt), u8("—"));
}

TEST(HomeButtons, TheShareImageIsAMacsOnlyOnAMac)
{
    struct Case {
        bool isMac;
        bool en;
        const char* help;
    };
    const Case cases[] = {
        {true, false, "Lưu ảnh \"Mac của tôi 87 điểm\" ra Desktop"},
        {true, true, "Save the image \"My Mac scores 87\" to the Desktop"},
        {false, false, "Lưu ảnh \"Máy của tôi 87 điểm\" ra Desktop"},
        {false, true, "Save the image \"My computer scores 87\" to the Desktop"},
    };
    for (const Case& c : cases) {
        Lang::setEn(c.en);
        // Only the fourth argument changes between cases: a Mac calls itself Mac, and any other
        // machine uses a neutral word.
        EXPECT_EQ(HomeRules::shareHelp(87, false, true, c.isMac), u8(c.help));
    }
    Lang::setEn(false);
}

TEST(HomeRing, NoArcAndNoFigureWithoutAScore)
{
    const struct {
        std::optional<std::int64_t> score;
        ScoreRing ring;
    } cases[] = {
        {std::nullopt, {0, u8("—")}}, {0, {0, u8("0")}}, {87, {0.87, u8("87")}}, {100, {1, u8("100")}}};
    // The arc fraction is the score over 100, so 87 gives 0.87 and 100 a full ring. No score draws
    // no arc and shows a dash, unlike a real 0, which shows 0. A missing score prints as -1 in a
    // failure message.
    for (const auto& c : cases)
        EXPECT_EQ(scoreRing(c.score), c.ring) << c.score.value_or(-1);
}
