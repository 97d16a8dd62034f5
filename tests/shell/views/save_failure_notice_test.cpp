/*
 * Checks that when nothing can be saved, the main window and the popover both show the same
 * save-failure notice, whose text is AppState's save-failure lines joined by newlines.
 * ReadOnlyHome wires state, preferences, defaults and screens over a home whose configuration
 * folder is a plain file. Each test causes a failing write (a look change, a history record, a raw
 * default), flushes the file writer where needed, and waits for the notice. The tests also check
 * that a notice marked as read stays hidden, that its text is never clipped at any size, look or
 * language, and that an open popover grows to hold it.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/notice.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "monitor/history_store.h"
#include "platform/latest_writer.h"
#include "platform/linux/json_defaults.h"
#include "shell/save_failures.h"
#include "shell/views/popover_host.h"
#include "shell/views/popover_view.h"
#include "shell/views/root_view.h"
#include "shell/views/save_failure_notice.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The program's parts over a home whose configuration folder is a file: nothing can be saved.
struct ReadOnlyHome {
    // Members are built before this body runs, so every path under config/Kelvaro already points
    // below a file and every write there fails.
    ReadOnlyHome()
    {
        tree.write(QStringLiteral("config"), "a file where the folder should be");
        // Puts the language back to the value english captured before any other member was built,
        // so constructing the home leaves the language as it found it.
        Lang::setEn(english);
    }

    // Declared first so it is initialized first and sees the language before the other members are
    // constructed.
    bool english = Lang::en();
    TempTree tree;
    JsonDefaults defaults{tree.path(QStringLiteral("config/Kelvaro/preferences.json"))};
    // The history file also lies under the unwritable folder, so recording a scan adds a failure
    // of its own.
    AppState state{scoredReport(),
                   nullptr,
                   Cleaner{JunkLayout::forMacHome(QStringLiteral("/home/someone")), true},
                   [] { return scoredReport(); },
                   defaults,
                   tree.path(QStringLiteral("config/Kelvaro/history.json"))};
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    // Declared last because members are initialized in declaration order and this one takes state,
    // prefs, defaults, watch and pages.
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);
};

// A scan of a drive, which the history keeps a day of.
HealthReport scannedDrive()
{
    HealthReport r = scoredReport();
    r.ssd.totalBytes = 1'000'000'000'000;
    r.ssd.freeBytes = 400'000'000'000;
    return r;
}

// A notice counts as told only if it exists, is visible and has non-empty text; a null notice
// gives false instead of being dereferenced.
bool told(const SaveFailureNotice* notice)
{
    return notice && notice->isVisible() && !notice->notice()->label()->text().isEmpty();
}

} // namespace

TEST(SaveFailureNotice, TheMainWindowAndThePopoverSayOnceThatChangesWillNotSurviveARestart)
{
    ReadOnlyHome home;
    useLook(false, false);
    RootView root(home.context);
    root.resize(RootView::kMinWidth, RootView::kMinHeight);
    root.show();
    PopoverView popover(home.state, nullptr, home.defaults, {});
    popover.show();
    settle();
    // No write has been tried yet, so neither place shows a notice.
    EXPECT_FALSE(root.saveFailureNotice()->isVisible());
    EXPECT_FALSE(popover.saveFailureNotice()->isVisible());

    // A choice of look that cannot be stored: it applies now, and both places say so.
    home.prefs.setLook(AppLook::dark);
    EXPECT_EQ(home.prefs.look(), AppLook::dark);
    // The flush forces the queued preferences write to be tried, and to fail, within ten seconds,
    // so the failure exists before the wait starts.
    ASSERT_TRUE(home.defaults.fileWriter()->flush(std::chrono::seconds(10)));
    ASSERT_TRUE(
        waitUntil([&] { return told(root.saveFailureNotice()) && told(popover.saveFailureNotice()); }));
    const QString text = root.saveFailureNotice()->notice()->label()->text();
    // The label shows every failure line, one per row, and one of them names the preferences file.
    EXPECT_EQ(text, home.state.saveFailures().lines().join(u'\n'));
    EXPECT_TRUE(text.contains(home.defaults.path())) << text.toStdString();
    EXPECT_EQ(popover.saveFailureNotice()->notice()->label()->text(), text);

    // The day's first scan that cannot be kept adds its line, once the notice was laid out.
    settle();
    // The history path is also unwritable, so this record should add a second line to the notice
    // that is already shown.
    home.state.history()->recordIfNeeded(scannedDrive(), QDateTime::currentDateTime());
    ASSERT_TRUE(waitUntil(
        [&] { return root.saveFailureNotice()->notice()->label()->text().contains(u8("history.json")); }));
    // Placed again at the height its new text needs.
    settle();
    // clippedTexts lists any text cut off by its box; an empty list means the taller notice was
    // given room.
    EXPECT_EQ(clippedTexts(&root), QStringList());

    // Read: gone from both, and not said again for the same files.
    QTest::mouseClick(root.saveFailureNotice()->readButton(), Qt::LeftButton);
    // Marking the notice as read in the main window hides it in the popover as well.
    settle();
    EXPECT_FALSE(root.saveFailureNotice()->isVisible());
    EXPECT_FALSE(popover.saveFailureNotice()->isVisible());
    // A new failing write to the same preferences file must not bring the notice back.
    home.prefs.setLook(AppLook::light);
    ASSERT_TRUE(home.defaults.fileWriter()->flush(std::chrono::seconds(10)));
    // Leaves time for any queued notice update to arrive before the check below.
    runEventsFor(50);
    EXPECT_FALSE(root.saveFailureNotice()->isVisible());
}

TEST(SaveFailureNotice, EveryTextIsWholeAtEverySizeInBothLooksAndLanguages)
{
    ReadOnlyHome home;
    // A history record and a stored appearance both fail, and the wait goes on until three failure
    // lines exist, so every view below starts from the full text.
    home.state.history()->recordIfNeeded(scannedDrive(), QDateTime::currentDateTime());
    home.defaults.setValue(QStringLiteral("appAppearance"), QStringLiteral("dark"));
    ASSERT_TRUE(waitUntil([&] { return home.state.saveFailures().lines().size() == 3; }));
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            // Built anew at each change of look or language, as the themed windows do.
            RootView root(home.context);
            root.resize(size.width, size.height);
            root.show();
            settle();
            const QString name = look.name() + u'-' + size.name();
            renderAndSave(&root, QStringLiteral("save-failure-main-") + name);
            ASSERT_TRUE(told(root.saveFailureNotice())) << name.toStdString();
            EXPECT_EQ(root.saveFailureNotice()->notice()->label()->text(),
                      home.state.saveFailures().lines().join(u'\n'));
            EXPECT_EQ(clippedTexts(&root), QStringList()) << name.toStdString();
            // unreachableActions returns the actions that cannot be reached in the view; only the
            // notice's read button, found by its localized title, is checked.
            EXPECT_EQ(unreachableActions(&root, {L("Đã hiểu")}, Reach::inView), QStringList())
                << name.toStdString();
            if (look.english) {
                // With English on, no Vietnamese text may be left in the notice.
                EXPECT_EQ(vietnameseTexts(root.saveFailureNotice()), QStringList()) << name.toStdString();
            }
            // The popover does not follow the window size, so it is checked only once per look, on
            // the pass with the first size.
            if (size.width == kSizes[0].width) {
                PopoverView popover(home.state, nullptr, home.defaults, {});
                popover.show();
                settle();
                // As tall as its width asks, as its host makes it.
                popover.resize(popover.width(), popover.heightForWidth(popover.width()));
                settle();
                renderAndSave(&popover, QStringLiteral("save-failure-popover-") + look.name());
                ASSERT_TRUE(told(popover.saveFailureNotice())) << name.toStdString();
                EXPECT_EQ(clippedTexts(&popover), QStringList()) << name.toStdString();
            }
        }
    }
    // Restores the light look and Vietnamese for the tests that follow.
    useLook(false, false);
}

TEST(SaveFailureNotice, AnOpenPopoverGrowsToHoldIt)
{
    ReadOnlyHome home;
    useLook(false, false);
    // The host calls this factory to build its view, and the view is reparented into the host's
    // widget.
    PopoverHost host(home.prefs, [&home](QWidget* parent) {
        auto* view = new PopoverView(home.state, nullptr, home.defaults, {});
        view->setParent(parent);
        return view;
    });
    host.showBelow(QRect(200, 0, 24, 24));
    settle();
    // The height before any failure, for comparison once the notice appears.
    const int before = host.height();
    // Storing the appearance tries a preferences write, which fails and should make the notice
    // appear in the open popover.
    home.defaults.setValue(QStringLiteral("appAppearance"), QStringLiteral("dark"));
    ASSERT_TRUE(waitUntil([&] { return host.height() > before; }));
    settle();
    EXPECT_EQ(clippedTexts(&host), QStringList());
    renderAndSave(&host, QStringLiteral("save-failure-popover-open"));
}
