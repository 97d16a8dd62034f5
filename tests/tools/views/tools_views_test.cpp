/*
 * Renders and checks the tools screens (big files, uninstall, startup) against a fixture filled
 * with sample files, applications and startup items. The render tests walk every window size and
 * look, switch screens through the fixture's shared state, save an image and assert that no text
 * is clipped or overlapping. The focused tests build one view on the fixture's tools model, drive
 * it by clicks or direct model calls, then read back labels, visibility and banner colours.
 * Permission tests make a folder read-only only around one call and restore it before any
 * assertion. Tests that loop over looks put the default look back at their end; the others set it
 * at their start.
 */
#include "tools_fixture.h"

#include "file_helpers.h"

#include "clean/views/care_view.h"
#include "foundation/formatting.h"
#include "home/views/home_view.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/notice.h"
#include "kit/views/page_header.h"
#include "kit/views/press_style.h"
#include "kit/views/row_stack.h"
#include "kit/views/segmented.h"
#include "kit/views/stat_tile.h"
#include "kit/views/text_label.h"
#include "shell/views/popover_view.h"
#include "shell/views/root_view.h"
#include "shell/views/sidebar.h"
#include "tools/tools_rules.h"
#include "tools/views/bigfiles_view.h"
#include "tools/views/file_row.h"
#include "tools/views/icon_cache.h"
#include "tools/views/startup_view.h"
#include "tools/views/uninstall_view.h"

#include <gtest/gtest.h>

namespace {

// What the uninstall screen's detail pane draws that a user would not screenshot: a line with
// nothing on it, a refusal banner taller than its text.
QStringList paneFaults(UninstallView* v)
{
    QStringList out;
    // A hidden pane draws nothing, so there is nothing to report.
    if (!v->detailPane()->isVisible())
        return out;
    // Each empty visible label is reported with its y in the view's coordinates, so a failure
    // points at the row that drew it.
    for (TextLabel* label : v->detailPane()->findChildren<TextLabel*>())
        if (label->isVisible() && label->text().isEmpty())
            out.append(QStringLiteral("empty line at y %1").arg(label->mapTo(v, QPoint()).y()));
    const Notice* banner = v->blockNotice();
    // One pixel of slack is allowed: a banner whose text needs 38 pixels passes at 39 and is
    // reported at 40.
    if (banner->isVisible() && banner->height() > banner->heightForWidth(banner->width()) + 1)
        out.append(QStringLiteral("banner %1 high for a text of %2")
                       .arg(banner->height())
                       .arg(banner->heightForWidth(banner->width())));
    return out;
}

} // namespace

TEST(ToolsScreensRender, EveryScreenAtEverySizeInEveryLook)
{
    // Sizes are the outer loop and looks the inner one, so every size is seen in every look with a
    // freshly built fixture and root view.
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            // The look is set before the fixture and root view are built, so they are created in
            // it.
            useLook(look.dark, look.english);
            ToolsScreens s;
            s.fillFiles();
            // A forty-character name beside the others, chosen: shortened in the middle in the list,
            // to 28 characters in the button.
            s.bundle(QStringLiteral("Professional Audio Workstation Suite Pro"),
                     QStringLiteral("dev.sample.long"));
            s.fillApps();
            s.addKeptApps();
            s.fillStartup();
            // The root view is resized and shown before any screen is chosen, so layout runs at
            // the size under test.
            RootView root(s.context);
            root.resize(size.width, size.height);
            root.show();
            // Entries run in order on one root view; an entry without an application keeps
            // whatever the previous entry selected.
            const struct {
                Screen screen;
                int tab;
                const char* name;
                const char* app = nullptr; // the application chosen
            } screens[] = {
                {Screen::bigfiles, 0, "bigfiles"},
                {Screen::bigfiles, 1, "duplicates"},
                {Screen::uninstall, 0, "uninstall", "Professional Audio Workstation Suite Pro"},
                {Screen::uninstall, 0, "uninstall-leftovers", "Trình chỉnh ảnh Pro"},
                // Kept by a rule, with an identifier and without one: nothing searched.
                {Screen::uninstall, 0, "uninstall-apple", "Safari"},
                {Screen::uninstall, 0, "uninstall-unread", "Bản nháp"},
                {Screen::startup, 0, "startup"},
            };
            for (const auto& sc : screens) {
                // The file tab is set for every entry: tab 1 of the big-files screen is the
                // duplicates list, and the other screens pass 0.
                s.tools().setFileTab(sc.tab);
                if (sc.app)
                    s.select(QString::fromUtf8(sc.app));
                // Going to the screen and then settling lets queued updates and layout finish
                // before the image is taken.
                s.state.go(sc.screen);
                settle();
                // For example "tools-bigfiles-" followed by the look's and the size's names, one
                // image per entry, look and size.
                const QString name = QStringLiteral("tools-%1-%2-%3")
                                         .arg(QString::fromLatin1(sc.name), look.name(), size.name());
                renderAndSave(&root, name);
                // The list shortens long application names in the middle; the tooltip holds them.
                QStringList cut = clippedTexts(&root);
                // Clipping reports that begin with cut "<name>" for an appName label are the
                // expected middle-shortening, so only those are dropped.
                for (TextLabel* app : root.findChildren<TextLabel*>(QStringLiteral("appName")))
                    cut.removeIf([&](const QString& line) {
                        return line.startsWith(QStringLiteral("cut \"%1\"").arg(app->text()));
                    });
                EXPECT_EQ(cut, QStringList()) << name.toStdString();
                EXPECT_EQ(overlappingTexts(&root), QStringList()) << name.toStdString();
                // Only the uninstall screen has a detail pane and an uninstall button, so only it
                // gets these checks.
                if (auto* uninstall = qobject_cast<UninstallView*>(root.screenView())) {
                    EXPECT_EQ(paneFaults(uninstall), QStringList()) << name.toStdString();
                    // Both the refresh action and the uninstall button, by its current title, must
                    // be reachable at this size.
                    EXPECT_EQ(
                        unreachableActions(&root, {L("Làm mới"), uninstall->uninstallButton()->title()}),
                        QStringList())
                        << name.toStdString();
                }
                // Untranslated text is only looked for in the English look, where any Vietnamese
                // left is a fault.
                if (look.english) {
                    // Names of the user's files and apps stay as they are.
                    QStringList missing = vietnameseTexts(root.screenView());
                    // Lines holding a name from the fixture's files and apps are data, not
                    // interface text, and are dropped.
                    missing.removeIf([](const QString& t) {
                        for (const char* n : {"Đám cưới", "Ảnh gia đình", "Quay màn hình", "Bài thu âm",
                                              "Phim tốt nghiệp", "Hợp đồng", "Trình chỉnh ảnh",
                                              "Ghi chú nhanh", "Trò chơi", "sao-luu", "Bản nháp"})
                            if (t.contains(QString::fromUtf8(n)))
                                return true;
                        return false;
                    });
                    EXPECT_EQ(missing, QStringList()) << name.toStdString();
                }
            }
        }
    }
    // The default look is restored so later tests do not inherit the last look of the loop.
    useLook(false, false);
}

TEST(ToolsScreensRender, EmptyAndBusyStatesKeepEveryText)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            ToolsScreens s;
            // An empty application list, rather than one never read, so the uninstall screen draws
            // its empty-list message.
            s.tools().setAppList(QList<AppEntry>());
            RootView root(s.context);
            root.resize(size.width, size.height);
            root.show();
            // Nothing scanned yet; no application found.
            for (const Screen screen : {Screen::bigfiles, Screen::uninstall, Screen::startup}) {
                s.state.go(screen);
                settle();
                const QString name = QStringLiteral("tools-empty-%1-%2-%3")
                                         .arg(Screens::rawValue(screen), look.name(), size.name());
                renderAndSave(&root, name);
                EXPECT_EQ(clippedTexts(&root), QStringList()) << name.toStdString();
                EXPECT_EQ(overlappingTexts(&root), QStringList()) << name.toStdString();
            }
        }
    }
    useLook(false, false);
}

TEST(BigFilesView, BeforeAnyScanAndAfterTicks)
{
    useLook(false, false);
    ToolsScreens s;
    // The view is built straight on the fixture's tools model, with no root view around it.
    BigFilesView v(s.tools());
    v.resize(700, 580);
    v.show();
    settle();
    EXPECT_EQ(v.header()->subLabel()->text(), L("Tìm file chiếm nhiều chỗ và bản sao giống hệt nhau"));
    EXPECT_TRUE(v.scanButton()->isVisible());
    EXPECT_FALSE(v.rescanButton()->isVisible());
    EXPECT_EQ(v.scanButton()->title(), L("Quét ngay"));
    // Before any scan the count line is the one for zero files and zero bytes.
    EXPECT_EQ(v.countLabel()->text(), BigFilesRules::countLine(0, 0));
    EXPECT_EQ(v.largeText()->text(), L("Bấm Quét ngay để tìm file lớn. {app} chỉ đọc, không xoá gì."));
    EXPECT_FALSE(v.trashLargeButton()->isEnabled());
    EXPECT_FALSE(v.notice()->isVisible());

    // Files are filled after the view is shown, so every check below depends on the view following
    // the model.
    s.fillFiles();
    settle();
    EXPECT_TRUE(v.rescanButton()->isVisible());
    EXPECT_GT(v.largeRows()->builtCount(), 0);
    // The first row is kept so a later check can tell whether rows were rebuilt.
    QWidget* first = v.largeRows()->rowAt(0);
    // Before the tick two large files are picked, their sizes summing to 5,080,000,000 bytes.
    EXPECT_EQ(v.trashLargeButton()->title(), L("Đưa %@ file (%@) vào Thùng rác", 2, fmtGB(5'080'000'000)));

    // A tick from the row: the total follows and no row is made again.
    FileRow* row = first->findChild<FileRow*>();
    ASSERT_NE(row, nullptr);
    row->tickButton()->click();
    settle();
    EXPECT_TRUE(row->on());
    // The same widget at row 0 proves the tick updated the row in place.
    EXPECT_EQ(v.largeRows()->rowAt(0), first);
    // One tick raises the picked count from the 2 shown in the button title to 3.
    EXPECT_EQ(s.tools().pickedLargeCount(), 3);

    // The 1 GB chip keeps four files; the last row has no divider.
    v.chips()[2]->click();
    settle();
    // The chip sets a threshold of 1,000,000,000 bytes.
    EXPECT_EQ(s.tools().threshold(), 1'000'000'000);
    EXPECT_EQ(v.countLabel()->text(), BigFilesRules::countLine(4, 16'400'000'000));

    // The duplicate tab: keepers have no tick box; the last unticked copy is refused.
    v.tabs()->segment(1)->click();
    settle();
    EXPECT_TRUE(v.dupResults()->isVisible());
    ASSERT_GT(v.groupRows()->builtCount(), 0);
    // The first duplicate group holds three copies, with the keeper first.
    const QList<FileRow*> rows = v.groupRows()->rowAt(0)->findChildren<FileRow*>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0]->keeper());
    EXPECT_FALSE(rows[0]->tickButton()->isVisible());
    // With the keeper never ticked, every other copy may be.
    rows[2]->tickButton()->click();
    settle();
    EXPECT_TRUE(rows[2]->on());
    // Two copies are picked after this one click, so one was already picked before it.
    EXPECT_EQ(s.tools().pickedDup().size(), 2);
}

TEST(BigFilesView, AMoveThatLeftFilesIsDrawnAsAWarning)
{
    useLook(false, false);
    ToolsScreens s;
    // The file is written empty and then extended to 900,000,000 bytes, large enough without
    // writing any data.
    const QString movie = s.t.write(QStringLiteral("home/Movies/a.mkv"), {});
    ASSERT_TRUE(QFile::resize(movie, 900'000'000));
    const QString trash = s.t.mkdir(QStringLiteral("home/.Trash"));
    // The folder made here must be the one the model moves files into, or the permission change
    // below would test nothing.
    ASSERT_EQ(s.tools().trash().files, trash);
    // The confirmation always agrees, so no dialog stops the move.
    s.tools().setConfirm([](const QString&, const QString&, const QString&) { return true; });
    bool scanned = false;
    // The scan finishes asynchronously; waitUntil polls the flag its callback sets.
    s.tools().scanFiles([&] { scanned = true; });
    ASSERT_TRUE(waitUntil([&] { return scanned; }));
    BigFilesView v(s.tools());
    v.resize(980, 580);
    v.show();
    settle();

    s.tools().toggleLarge(s.tools().largeList().first());
    // The trash is read-only (0500) only around the move and set back to 0700 before any
    // assertion, so a failure never leaves it locked.
    ASSERT_EQ(chmod(fsName(trash).constData(), 0500), 0);
    withoutAccessOverride([&] { s.tools().trashLarge(); });
    chmod(fsName(trash).constData(), 0700);
    settle();
    ASSERT_TRUE(v.notice()->isVisible());
    EXPECT_TRUE(v.notice()->label()->text().contains(L("Thùng rác (%@)", trash)))
        << v.notice()->label()->text().toStdString();
    EXPECT_EQ(v.notice()->level(), Level::warn);
    // The pixel at (40, 8) lies inside the banner and must carry the warning pill colour.
    const QImage drawn = renderImage(v.notice(), QStringLiteral("bigfiles-move-failed"));
    EXPECT_EQ(drawn.pixelColor(40, 8), Theme::current().pillBg(Level::warn));

    // Moved after all: the success banner.
    s.tools().toggleLarge(s.tools().largeList().first());
    s.tools().trashLarge();
    settle();
    // The banner text is the message with a full stop appended.
    EXPECT_EQ(v.notice()->label()->text(), L("Đã đưa %@ file vào Thùng rác", 1) + u'.');
    EXPECT_EQ(v.notice()->level(), Level::ok);
    EXPECT_EQ(renderImage(v.notice(), QStringLiteral("bigfiles-moved")).pixelColor(40, 8),
              Theme::current().pillBg(Level::ok));
}

TEST(BigFilesView, ALineSaysHowManyNamesTheScanLeftOut)
{
    // Both languages, so the line's length is checked for clipping in each.
    for (const bool english : {false, true}) {
        useLook(false, english);
        ToolsScreens s;
        s.fillFiles();
        BigFilesView v(s.tools());
        v.resize(980, 580);
        v.show();
        settle();
        // With nothing left out, the line is hidden.
        EXPECT_FALSE(v.unreadableNames()->isVisible());

        // The scan result is copied, changed and set back, so the view reacts to a new scan result
        // rather than to a changed field.
        FileScanResult scan = *s.tools().fileScan();
        scan.unreadableNames = 3;
        s.tools().setFileScan(scan);
        settle();
        const QString line =
            L("Bỏ qua %@ file hoặc thư mục có tên không đọc được (không phải UTF-8): không liệt "
              "kê, không tìm trùng.",
              3);
        // The line must show on both tabs, large files and duplicates.
        for (const int tab : {0, 1}) {
            s.tools().setFileTab(tab);
            settle();
            EXPECT_TRUE(v.unreadableNames()->isVisible()) << tab;
            EXPECT_EQ(v.unreadableNames()->text(), line);
            EXPECT_EQ(clippedTexts(&v), QStringList()) << english;
        }
    }
    useLook(false, false);
}

TEST(UninstallView, ChosenAppWithLeftoversAndTheFilter)
{
    useLook(false, false);
    ToolsScreens s;
    s.fillApps();
    UninstallView v(s.tools());
    v.resize(700, 580);
    v.show();
    settle();
    EXPECT_TRUE(v.detailPane()->isVisible());
    // The fixture's selected application has four leftovers in its Library.
    EXPECT_EQ(v.leftoverTitle()->text(), L("File đi kèm trong Thư viện (%@)", 4));
    const AppEntry chosen = *s.tools().selectedEntry();
    // The expected total is the application's size plus the sizes of only the picked leftovers.
    std::int64_t total = chosen.size;
    for (const Leftover& l : s.tools().leftovers())
        if (s.tools().pickedLeft().contains(l.url))
            total += l.size;
    EXPECT_EQ(v.uninstallButton()->title(), L("Gỡ %@ · %@", "Trình chỉnh ảnh Pro", fmtGB(total)));
    EXPECT_TRUE(v.uninstallButton()->isEnabled());

    // Ticking a leftover changes the total at once.
    auto* tick = v.leftoverList()->findChild<PlainButton*>();
    ASSERT_NE(tick, nullptr);
    tick->click();
    settle();
    // Only the change is checked; the new total is not worked out here.
    EXPECT_NE(v.uninstallButton()->title(), L("Gỡ %@ · %@", "Trình chỉnh ảnh Pro", fmtGB(total)));

    // The filter keeps the long unused (Safari and the puzzle) and leaves the pane as it was.
    v.filter()->segment(1)->click();
    settle();
    // Two applications pass the long-unused filter.
    EXPECT_EQ(v.appRows()->count(), 2);
    EXPECT_TRUE(v.detailPane()->isVisible());
    // The header counts only what may be removed: the puzzle, not Safari.
    EXPECT_EQ(v.header()->subLabel()->text(), UninstallRules::subtitle(false, 4, 1));
}

TEST(UninstallView, AnUninstallThatLeftItemsIsDrawnAsAWarning)
{
    useLook(false, false);
    ToolsScreens s;
    // The trash exists before the applications are filled, so the uninstall has somewhere to move
    // items.
    s.t.mkdir(QStringLiteral("home/.Trash"));
    s.fillApps();
    s.tools().setConfirm([](const QString&, const QString&, const QString&) { return true; });
    UninstallView v(s.tools());
    v.resize(980, 580);
    v.show();
    settle();

    // The cache cannot leave its read-only folder; the application and the rest go.
    const QString caches = s.t.path(QStringLiteral("home/Library/Caches"));
    // Caches are read-only only around the uninstall and restored before the banner is read.
    ASSERT_EQ(chmod(fsName(caches).constData(), 0500), 0);
    withoutAccessOverride([&] { s.tools().uninstallSelected(); });
    chmod(fsName(caches).constData(), 0700);
    settle();
    // The uninstall's outcome is drawn in the empty-state notice.
    ASSERT_TRUE(v.emptyNotice()->isVisible());
    // What stayed is named, with the guard's reason.
    EXPECT_TRUE(v.emptyNotice()->label()->text().endsWith(
        L(" · %@ mục bỏ qua: %@", 1,
          QStringLiteral("dev.sample.photopro: ") + L("không có quyền ghi vào đây"))))
        << v.emptyNotice()->label()->text().toStdString();
    EXPECT_EQ(v.emptyNotice()->level(), Level::warn);
    EXPECT_EQ(renderImage(v.emptyNotice(), QStringLiteral("uninstall-left-items")).pixelColor(40, 8),
              Theme::current().pillBg(Level::warn));

    // Everything picked went: the success banner.
    for (const AppEntry& a : *s.tools().appList())
        if (a.bundleId == QLatin1String("dev.sample.notes"))
            s.tools().select(a);
    s.tools().uninstallSelected();
    settle();
    // Everything went: one item moved to the trash, with the full stop appended.
    EXPECT_EQ(v.emptyNotice()->label()->text(),
              L("Đã gỡ %@: %@ mục vào Thùng rác", "Ghi chú nhanh", 1) + u'.');
    EXPECT_EQ(v.emptyNotice()->level(), Level::ok);
    EXPECT_EQ(renderImage(v.emptyNotice(), QStringLiteral("uninstall-removed")).pixelColor(40, 8),
              Theme::current().pillBg(Level::ok));
}

TEST(UninstallView, AnEmptyListSaysWhereItLooked)
{
    useLook(false, false);
    ToolsScreens s;
    UninstallView v(s.tools());
    v.resize(700, 580);
    v.show();
    settle();
    // Not read yet: nothing to say.
    EXPECT_FALSE(v.emptyList()->isVisible());

    // An empty list read from disk gets a message that names the folder searched.
    s.tools().setAppList(QList<AppEntry>());
    settle();
    ASSERT_TRUE(v.emptyList()->isVisible());
    EXPECT_TRUE(v.emptyList()->text().contains(QStringLiteral("~/Applications")))
        << v.emptyList()->text().toStdString();

    // Applications listed, none unused for long: the filter says so.
    s.fillApps();
    settle();
    EXPECT_FALSE(v.emptyList()->isVisible());
    QList<AppEntry> recent = *s.tools().appList();
    // Every application is marked used now, so the long-unused filter has nothing to keep.
    for (AppEntry& a : recent)
        a.lastUsed = QDateTime::currentDateTime();
    s.tools().setAppList(recent);
    v.filter()->segment(1)->click();
    settle();
    EXPECT_TRUE(v.emptyList()->isVisible());
    // The message gives the filter's limit of more than 90 days.
    EXPECT_EQ(v.emptyList()->text(), L("Không có app nào lâu không dùng (> 90 ngày)."));
}

TEST(UninstallView, AnOwnAppWhoseIdentifierCouldNotBeReadSaysSo)
{
    for (const bool english : {false, true}) {
        useLook(false, english);
        ToolsScreens s;
        s.fillApps();
        // A bundle of the user's with no Info.plist at all.
        s.t.write(QStringLiteral("home/Applications/Bản nháp.app/Contents/MacOS/main"), "x");
        // The list is read again from disk so the new bundle appears.
        s.tools().setAppList(s.tools().apps().list(false));
        UninstallView v(s.tools());
        v.resize(980, 640);
        v.show();
        settle();
        QStringList states;
        // Only the two state labels are collected; sorting both lists makes row order irrelevant,
        // and a state shown twice would fail.
        for (TextLabel* label : v.appRows()->findChildren<TextLabel*>())
            if (label->text() == L("App của bạn · lỗi đọc mã") ||
                label->text() == L("App hệ thống · không gỡ"))
                states.append(label->text());
        // Safari stays a system app; the draft is the user's own.
        states.sort();
        QStringList want{L("App của bạn · lỗi đọc mã"), L("App hệ thống · không gỡ")};
        want.sort();
        EXPECT_EQ(states, want) << english;
    }
    useLook(false, false);
}

// A kept application's Library is never searched: its pane says so instead of naming an
// identifier that nothing was matched against.
TEST(UninstallView, AKeptAppSaysItsRelatedFilesWereNotSearched)
{
    useLook(false, false);
    ToolsScreens s;
    s.fillApps();
    s.addKeptApps();
    UninstallView v(s.tools());
    v.resize(980, 640);
    v.show();
    const QString notSearched = L("Không tìm file đi kèm vì app này không gỡ được.");
    // The first four are kept applications and get the not-searched line; the removable one names
    // the identifier it searched for.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"Safari", notSearched},
        {"Kelvaro", notSearched},
        {"Bản nháp", notSearched},
        {"Field Recorder", notSearched},
        {"Ghi chú nhanh", L("Không tìm thấy file đi kèm khớp chính xác mã %@.", "dev.sample.notes")},
    };
    for (const auto& c : cases) {
        s.select(QString::fromUtf8(c.name));
        settle();
        // The selection is asserted first, so a missed selection cannot pass as a wrong pane.
        ASSERT_EQ(s.tools().selectedEntry()->name, QString::fromUtf8(c.name));
        EXPECT_TRUE(v.noLeftovers()->isVisible()) << c.name;
        EXPECT_EQ(v.noLeftovers()->text(), c.text) << c.name;
    }
}

TEST(StartupView, SectionsAndTheLoginCardWithoutAPane)
{
    useLook(false, false);
    ToolsScreens s;
    s.fillStartup();
    // A pane check that returns false and no action gives a view without a pane button.
    StartupView v(s.tools(), StartupView::Panes{[] { return false; }, {}});
    v.resize(700, 580);
    v.show();
    settle();
    // Ten startup items across five sections, matching the subtitle's arguments.
    EXPECT_EQ(v.header()->subLabel()->text(), StartupRules::subtitle(10, 5));
    ASSERT_EQ(v.sections().size(), 5);
    for (Card* c : v.sections())
        EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(v.paneButton(), nullptr);
    EXPECT_TRUE(v.notice()->isVisible()); // the pin message

    // With the check returning true and an action given, the button is built; this view is never
    // shown, only constructed.
    StartupView withPane(s.tools(), StartupView::Panes{[] { return true; }, [] {}});
    ASSERT_NE(withPane.paneButton(), nullptr);
}

TEST(StartupView, AnEmptyListingShowsOnlyTheLoginCard)
{
    useLook(false, false);
    ToolsScreens s;
    // Default panes and no items filled: the listing is empty.
    StartupView v(s.tools(), StartupView::Panes{});
    v.show();
    settle();
    ASSERT_TRUE(s.tools().startupItems().has_value()); // listed on appearance
    for (Card* c : v.sections())
        EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(v.loginCard()->isVisible());
    // The subtitle for zero items in zero sections.
    EXPECT_EQ(v.header()->subLabel()->text(), StartupRules::subtitle(0, 0));
}

// What the desktop starts at login is what every count of startup items counts: the home tile,
// the sidebar, the popover, the care results and the startup screen.
TEST(StartupView, TheDesktopsAutostartEntriesAreCountedEverywhere)
{
    useLook(false, false);
    ToolsScreens s;
    // Writes a desktop entry into the user's autostart folder with the given keys after the shared
    // header.
    const auto entry = [&](const char* name, const char* keys) {
        s.t.write(QStringLiteral("home/.config/autostart/") + QString::fromUtf8(name),
                  QByteArray("[Desktop Entry]\nType=Application\n") + keys);
    };
    entry("sync.desktop", "Name=Sync\nName[vi]=Đồng bộ\nExec=/usr/bin/sync-client\n");
    entry("chat.desktop", "Name=Chat\nExec=chat --tray\n");
    // A file not ending in .desktop and an entry with Hidden=true stay uncounted, leaving two of
    // the four.
    entry("old.desktop.disabled", "Name=Old\nExec=old\n");
    entry("gone.desktop", "Name=Gone\nExec=gone\nHidden=true\n");
    // The listing is read again before any view is built, so every count below sees the four
    // files.
    s.tools().relistStartup();

    RootView root(s.context);
    root.resize(980, 640);
    root.show();
    settle();
    auto* home = qobject_cast<HomeView*>(root.screenView());
    ASSERT_NE(home, nullptr);
    QStringList tiles;
    for (StatTile* t : home->tiles())
        tiles.append(t->valueLabel()->text());
    EXPECT_TRUE(tiles.contains(L("%@ mục", 2))) << tiles.join(u'|').toStdString();
    EXPECT_EQ(root.sidebar()->badge(Screen::startup), QStringLiteral("2"));

    // The popover is built on the same state; its fourth status row is the startup count.
    PopoverView popover(s.state, nullptr, s.defaults, {});
    popover.refresh();
    ASSERT_GE(popover.statusRows().size(), 4);
    EXPECT_EQ(popover.statusRows()[3].label->text(), L("Mục khởi động"));
    EXPECT_EQ(popover.statusRows()[3].value->text(), QStringLiteral("2"));

    // The care view reads the same tools model; result 4 and done tile 2 carry the startup count.
    CareView care(s.state.navigation(), s.state.junkModel(), s.tools(), s.state.health());
    care.refresh();
    EXPECT_EQ(care.resultTitle(4)->text(), L("%@ mục khởi động", 2));
    EXPECT_EQ(care.doneTile(2)->valueLabel()->text(), L("%@ mục", 2));

    s.state.go(Screen::startup);
    settle();
    auto* startup = qobject_cast<StartupView*>(root.screenView());
    ASSERT_NE(startup, nullptr);
    // Two items in two sections.
    EXPECT_EQ(startup->header()->subLabel()->text(), StartupRules::subtitle(2, 2));
    // The second section is the user's autostart folder.
    EXPECT_TRUE(startup->sections()[1]->isVisible()); // the user's autostart folder
}

TEST(IconCache, OneIconPerExtensionInAnyCase)
{
    // The cache is shared by every test, so growth is measured from this count rather than from
    // zero.
    const int before = IconCache::fileCount();
    IconCache::file(QStringLiteral("/a/Report.KVTEST"));
    // The extension differs only in case, so both files share one icon.
    IconCache::file(QStringLiteral("/b/other.kvtest"));
    EXPECT_EQ(IconCache::fileCount() - before, 1);
    IconCache::file(QStringLiteral("/c/noextension"));
    // Files without an extension share a single entry, so a second bare name adds nothing.
    const int withBare = IconCache::fileCount();
    IconCache::file(QStringLiteral("/d/again"));
    EXPECT_EQ(IconCache::fileCount(), withBare);
    EXPECT_FALSE(IconCache::file(QStringLiteral("/c/noextension")).isNull());
    // A bundle path that does not exist still gets a non-null icon.
    EXPECT_FALSE(IconCache::app(QStringLiteral("/nowhere/Missing.app")).isNull());
}
