/*
 * Checks the pure rule functions behind the tool screens (big files, uninstall, startup items),
 * which turn scan, app and startup state into header texts, button labels and enabled flags,
 * status lines and warning levels. Most checks are tables of inputs with the exact expected text,
 * looped so a failing row prints its inputs. Expected strings are built with the same L() lookup
 * and formatters the rules use, so they hold in either language. One test switches to English
 * through EnScope so the plural and join rules of a removal line can be read literally.
 */
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "test_support.h"
#include "tools/tools_rules.h"

#include <gtest/gtest.h>

TEST(BigFilesRules, HeaderButtonsAndTexts)
{
    using namespace BigFilesRules;
    // With no finished count and no scan running, the header falls back to the fixed prompt line.
    EXPECT_EQ(subtitle(false, 0, std::nullopt), L("Tìm file chiếm nhiều chỗ và bản sao giống hệt nhau"));
    // While scanning, the second argument (the live count, 12000) is shown and the third (5) is
    // ignored.
    EXPECT_EQ(subtitle(true, 12000, 5), L("Đang quét thư mục của bạn… %@ file (chỉ đọc)", vnInt(12000)));
    // Once the scan is over, the third argument is the count shown, here 5.
    EXPECT_EQ(subtitle(false, 0, 5),
              L("Đã quét %@ file trong thư mục của bạn · bỏ qua Thư viện, app, Ảnh, iCloud và thư mục ẩn",
                vnInt(5)));

    // Scanning always disables the button; only a finished scan with nothing running enables it,
    // with the rescan label.
    const struct {
        bool hasScan, scanning;
        ScanButton button;
    } buttons[] = {
        {false, false, {L("Quét ngay"), false}},
        {false, true, {L("Đang quét…"), false}},
        {true, true, {L("Đang quét…"), false}},
        {true, false, {L("Quét lại"), true}},
    };
    for (const auto& c : buttons)
        EXPECT_EQ(scanButton(c.hasScan, c.scanning), c.button) << c.hasScan << c.scanning;

    // Arguments are scan done, scanning and a third flag; only the third flag false yields no text
    // at all.
    EXPECT_EQ(listText(false, false, true), L("Bấm Quét ngay để tìm file lớn. {app} chỉ đọc, không xoá gì."));
    EXPECT_EQ(listText(false, true, true), L("Đang quét…"));
    EXPECT_EQ(listText(true, false, true), L("Không có file nào lớn hơn ngưỡng này."));
    EXPECT_FALSE(listText(true, true, false).has_value());

    // Nothing selected gives a disabled prompt; two files of 3,000,000,000 bytes enable it with
    // the count and fmtGB of the byte total.
    EXPECT_EQ(trashLargeButton(0, 0), (ButtonText{L("Chọn file để xoá"), false}));
    EXPECT_EQ(trashLargeButton(2, 3'000'000'000),
              (ButtonText{L("Đưa %@ file (%@) vào Thùng rác", 2, fmtGB(3'000'000'000)), true}));
    EXPECT_EQ(trashDupButton(0, 0, false), (ButtonText{L("Chọn bản trùng để xoá"), false}));
    // The third argument true keeps the button disabled even with three picks and ten bytes.
    EXPECT_FALSE(trashDupButton(3, 10, true).enabled);

    EXPECT_EQ(dupSummary(0, 0), L("Không có file trùng."));
    // Two groups: 3 copies of 10 MB and 2 of 1 MB free 21 MB.
    EXPECT_EQ(dupSummary(2, 21'000'000),
              L("%@ nhóm trùng · có thể giải phóng tối đa %@", 2, fmtGB(21'000'000)));
    // The shown hash keeps the first ten characters, "0123456789", then an ellipsis, behind the
    // SHA-256 prefix.
    EXPECT_EQ(hashText(QStringLiteral("0123456789abcdef")), QStringLiteral("SHA-256 0123456789…"));
}

TEST(UninstallRules, RowsFilterAndButton)
{
    using namespace UninstallRules;
    using Kind = AppBlock::Kind;
    // A block outranks the days: a system app unused for 200 days is still not flagged. The flag
    // is set only past 90 days with no block, so 90 reads as a plain count and 91 as long unused;
    // a negative day count reads as today, like zero.
    const struct {
        std::optional<Kind> block;
        bool inHomeApps;
        std::optional<qint64> days;
        Status status;
    } rows[] = {
        {Kind::system, false, 200, {L("App hệ thống · không gỡ"), false}},
        {Kind::apple, false, std::nullopt, {L("App hệ thống · không gỡ"), false}},
        // An identifier that could not be read says so; in the home it is the user's own app.
        {Kind::noIdentifier, true, 200, {L("App của bạn · lỗi đọc mã"), false}},
        {Kind::noIdentifier, false, std::nullopt, {L("Lỗi đọc mã · không gỡ"), false}},
        // This program itself, and a bundle outside the application folders, are no system apps.
        {Kind::self, false, 200, {L("Chính {app} · không gỡ"), false}},
        {Kind::outsideAppFolder, true, 200, {L("Ngoài thư mục app · không gỡ"), false}},
        {std::nullopt, true, std::nullopt, {L("Chưa rõ lần dùng"), false}},
        {std::nullopt, false, -3, {L("Dùng hôm nay"), false}},
        {std::nullopt, false, 0, {L("Dùng hôm nay"), false}},
        {std::nullopt, false, 90, {L("Dùng %@ ngày trước", 90), false}},
        {std::nullopt, true, 91, {L("Lâu không dùng · %@ ngày", 91), true}},
    };
    for (const auto& c : rows)
        EXPECT_EQ(statusLine(c.block, c.inHomeApps, c.days), c.status) << c.status.text.toStdString();

    // A fixed clock keeps the day arithmetic stable from run to run.
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 0));
    // Sets lastUsed the given number of days (times 86400 seconds) before the fixed clock; with no
    // days, lastUsed stays unset.
    const auto app = [&](const char* url, std::optional<qint64> days) {
        AppEntry a;
        a.url = QString::fromUtf8(url);
        if (days)
            a.lastUsed = now.addSecs(-*days * 86400);
        return a;
    };
    // The header and the filtered list claim no count where no last use was read.
    EXPECT_EQ(subtitle(false, 2, std::nullopt),
              L("%@ ứng dụng · chưa rõ lần dùng · gỡ sạch cả file đi kèm", 2));
    EXPECT_EQ(subtitle(false, 2, 0),
              L("%@ ứng dụng · %@ app lâu không dùng (> 90 ngày) · gỡ sạch cả file đi kèm", 2, 0));
    // A known count of zero gets the nothing-unused line; no count means nothing could be read.
    EXPECT_EQ(emptyList(false, true, 2, 0, {}), L("Không có app nào lâu không dùng (> 90 ngày)."));
    EXPECT_EQ(emptyList(false, true, 2, std::nullopt, {}),
              L("Không đọc được lần dùng cuối của ứng dụng nào, nên chưa rõ app nào lâu không dùng."));
    // With no apps at all, the not-found line wins whatever the count.
    EXPECT_EQ(emptyList(false, true, 0, std::nullopt, {}), L("Không tìm thấy ứng dụng nào."));

    // Filtering keeps only /b: 90 days is not long enough, and an unknown last use is never
    // counted as unused.
    const QList<AppEntry> apps{app("/a", 90), app("/b", 91), app("/c", std::nullopt)};
    EXPECT_EQ(shownApps(apps, false, now).size(), 3);
    const QList<AppEntry> unused = shownApps(apps, true, now);
    ASSERT_EQ(unused.size(), 1);
    EXPECT_EQ(unused.first().url, QStringLiteral("/b"));

    // 28 characters pass untouched; the 29-character name is cut, the two spaces before the cut
    // dropped, leaving 26 letters and an ellipsis.
    EXPECT_EQ(displayName(QString(28, u'a')), QString(28, u'a'));
    EXPECT_EQ(displayName(QStringLiteral("abcdefghijklmnopqrstuvwxyz  Z")),
              QStringLiteral("abcdefghijklmnopqrstuvwxyz…"));
    // A line break becomes U+FFFD so a name cannot span two lines.
    EXPECT_EQ(displayName(QStringLiteral("Line\nbreak")), QStringLiteral("Line\uFFFDbreak"));
    // The two trailing flags true give the quit-first label, still enabled.
    EXPECT_EQ(uninstallButton(QStringLiteral("X"), 5, true, true), (ButtonText{L("Thoát app để gỡ"), true}));
    EXPECT_FALSE(uninstallButton(QStringLiteral("X"), 5, false, true).enabled);

    // An uninstall's line is drawn from what happened, never from its words.
    const ShownText refused([] { return QStringLiteral("refused"); });
    // Warn when anything stayed, either a failed item or a blocked application; ok only when every
    // item went.
    const struct {
        qsizetype trashed, errors;
        bool blocked;
        Level level;
    } results[] = {
        {1, 0, false, Level::ok},   // the application alone
        {4, 0, false, Level::ok},   // with three leftovers
        {3, 1, false, Level::warn}, // one leftover stayed
        {1, 2, false, Level::warn}, // none of the leftovers went
        {0, 0, true, Level::warn},  // the application itself stayed
    };
    for (const auto& c : results) {
        // Only the counts and the block matter; paths are numbered placeholders and each error is
        // the same refusal text.
        UninstallResult r;
        for (qsizetype i = 0; i < c.trashed; ++i)
            r.trashed.append(QStringLiteral("/trash/%1").arg(i));
        for (qsizetype i = 0; i < c.errors; ++i)
            r.errors.append(refused);
        if (c.blocked)
            r.blocked = refused;
        EXPECT_EQ(resultLevel(r), c.level) << c.trashed << ' ' << c.errors << ' ' << c.blocked;
    }
    // The pane's identifier line: what was read, with no separator left hanging.
    const struct {
        const char* bundleId;
        const char* version;
        const char* line;
    } ids[] = {
        {"dev.x", "2.1", "dev.x · v2.1"},
        {"dev.x", "", "dev.x"},
        {"", "2.1", "v2.1"},
        {"", "", ""},
    };
    // Parts are joined with " · " and the version gets a "v" prefix; an empty part drops its
    // separator, and both empty give an empty line.
    for (const auto& c : ids)
        EXPECT_EQ(idLine(QString::fromUtf8(c.bundleId), QString::fromUtf8(c.version)),
                  QString::fromUtf8(c.line))
            << c.line;

    // The Library is searched only for what may be removed: a kept application's list names no
    // identifier it was never matched against.
    const QString notSearched = L("Không tìm file đi kèm vì app này không gỡ được.");
    // Only a running app shows a dash, and an app with no block names its identifier; every other
    // block gives the same not-searched line.
    const struct {
        std::optional<AppBlock::Kind> block;
        const char* bundleId;
        QString text;
    } empty[] = {
        {Kind::running, "dev.x", QStringLiteral("—")},
        {std::nullopt, "dev.x", L("Không tìm thấy file đi kèm khớp chính xác mã %@.", "dev.x")},
        {Kind::system, "dev.x", notSearched},
        {Kind::apple, "com.apple.Safari", notSearched},
        {Kind::self, "dev.x", notSearched},
        {Kind::outsideAppFolder, "dev.x", notSearched},
        {Kind::noIdentifier, "", notSearched},
    };
    for (const auto& c : empty)
        EXPECT_EQ(noLeftovers(c.block, QString::fromUtf8(c.bundleId)), c.text) << c.bundleId;
}

// A removal's line names what stayed behind and why: the first item, and how many others.
TEST(UninstallRules, ARemovalNamesWhatStayed)
{
    // English for this test only, so the singular/plural and "and N more" wording is checked in
    // plain text.
    const EnScope en(true);
    const struct {
        qsizetype trashed;
        QStringList skipped;
        const char* line;
    } cases[] = {
        {4, {}, "Uninstalled Notes: 4 items moved to the Trash."},
        {1, {}, "Uninstalled Notes: 1 item moved to the Trash."},
        {3,
         {QStringLiteral("notes.plist: refused")},
         "Uninstalled Notes: 3 items moved to the Trash · 1 item skipped: notes.plist: refused"},
        {1,
         {QStringLiteral("notes.plist: refused"), QStringLiteral("Notes: full"),
          QStringLiteral("Notes 2: full")},
         "Uninstalled Notes: 1 item moved to the Trash · 3 items skipped: notes.plist: refused (and 2 more)"},
    };
    // One item gives "item", more give "items"; one skipped entry is named whole, several name the
    // first plus the count of the rest.
    for (const auto& c : cases) {
        QList<ShownText> skipped;
        for (const QString& line : c.skipped)
            skipped.append(ShownText([line] { return line; }));
        EXPECT_EQ(UninstallRules::removedLine(QStringLiteral("Notes"), c.trashed, skipped),
                  QString::fromUtf8(c.line));
    }
}

// The dot follows loaded and enabled: loaded is running, disabled is off, enabled but not loaded
// is waiting. Among waiting items, runAtLoad picks the at-load word over the scheduled one.
TEST(StartupRules, StatesBadgesAndActions)
{
    using namespace StartupRules;
    const auto item = [](const char* label, const char* program, StartupScope scope, bool enabled,
                         bool loaded, bool runAtLoad) {
        StartupItem s;
        s.label = QString::fromUtf8(label);
        s.program = QString::fromUtf8(program);
        s.scope = scope;
        s.enabled = enabled;
        s.loaded = loaded;
        s.runAtLoad = runAtLoad;
        return s;
    };
    // Pinning locks only a running item; a pinned item that is off can still be turned on. The
    // com.apple.x item and the systemAgent item labelled com.vendor.wacom are both locked with a
    // warning badge. An empty program warns but can still be turned off.
    const struct {
        const char* name;
        StartupItem s;
        bool pinned;
        Dot dot;
        QString word;
        QList<Badge> badges;
        Action action;
    } cases[] = {
        {"running",
         item("dev.sync", "/Applications/Sync.app/Contents/MacOS/sync", StartupScope::user, true, true,
              false),
         false,
         Dot::running,
         L("Đang chạy"),
         {},
         Action::turnOff},
        {"off",
         item("dev.sync", "/Applications/Sync.app/Contents/MacOS/sync", StartupScope::user, false, false,
              false),
         false,
         Dot::off,
         L("Đã tắt"),
         {},
         Action::turnOn},
        {"scheduled",
         item("dev.sync", "/Applications/Sync.app/Contents/MacOS/sync", StartupScope::user, true, false,
              false),
         false,
         Dot::waiting,
         L("Theo lịch"),
         {},
         Action::turnOff},
        {"at load",
         item("dev.sync", "/Applications/Sync.app/Contents/MacOS/sync", StartupScope::user, true, false,
              true),
         false,
         Dot::waiting,
         L("Tự chạy"),
         {},
         Action::turnOff},
        {"pinned on",
         item("dev.sync", "/Applications/Sync.app/Contents/MacOS/sync", StartupScope::user, true, true,
              false),
         true,
         Dot::running,
         L("Đang chạy"),
         {{L("Dịch vụ quan trọng · đã ghim"), Level::ok}},
         Action::pinnedLock},
        {"pinned off",
         item("dev.sync", "/Applications/Sync.app/Contents/MacOS/sync", StartupScope::user, false, false,
              false),
         true,
         Dot::off,
         L("Đã tắt"),
         {{L("Dịch vụ quan trọng · đã ghim"), Level::ok}},
         Action::turnOn},
        {"apple",
         item("com.apple.x", "/usr/libexec/x", StartupScope::user, true, true, false),
         false,
         Dot::running,
         L("Đang chạy"),
         {{QStringLiteral("Apple"), Level::warn}},
         Action::lock},
        {"system driver",
         item("com.vendor.wacom", "/Library/x", StartupScope::systemAgent, true, true, false),
         false,
         Dot::running,
         L("Đang chạy"),
         {{L("Driver/phần cứng — cẩn thận"), Level::warn}},
         Action::lock},
        {"no program",
         item("dev.script", "", StartupScope::user, true, false, false),
         false,
         Dot::waiting,
         L("Theo lịch"),
         {{L("Tự cài / chưa rõ nguồn — cân nhắc trước khi tắt"), Level::warn}},
         Action::turnOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dot(c.s), c.dot);
        EXPECT_EQ(stateWord(c.s), c.word);
        EXPECT_EQ(badges(c.s, c.pinned), c.badges);
        EXPECT_EQ(action(c.s, c.pinned), c.action);
    }
    const StartupItem script = item("dev.script", "", StartupScope::user, true, false, false);
    // With an empty second argument, the second line falls back to the label.
    EXPECT_EQ(secondLine(script, QString()), QStringLiteral("dev.script"));
    EXPECT_EQ(secondLineHelp(script), QStringLiteral("dev.script"));
    // The section title ends with " · " and the item count.
    EXPECT_TRUE(sectionTitle(StartupScope::user, 3).endsWith(QStringLiteral(" · 3")));
}
