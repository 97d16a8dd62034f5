#include "views_support.h"

#include "clean/views/care_view.h"
#include "clean/views/clean_detail.h"
#include "clean/views/clean_view.h"
#include "file_helpers.h"
#include "foundation/formatting.h"
#include "kit/item_list_model.h"
#include "kit/views/green_button.h"
#include "kit/views/sheet.h"
#include "kit/views/text_label.h"
#include "platform/accessibility.h"
#include "shell/views/root_view.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The main window's models over a small real home with junk of every kind, names included that
// carry markup and a line break.
struct CleanScreens {
    TempTree home;
    bool english = Lang::en();
    MemoryDefaults defaults;
    AppState state{HealthReport::placeholder(), nullptr, Cleaner{JunkLayout::forMacHome(home.root())},
                   [] { return HealthReport::placeholder(); }, defaults};
    Prefs prefs{defaults, nullptr, nullptr};
    ScreenRegistry pages = programPages();
    HealthWatch watch{defaults};
    ScreenContext context = screenContext(state, prefs, defaults, watch, pages);

    CleanScreens()
    {
        Lang::setEn(english);
        home.write(QStringLiteral("Library/Caches/com.example.browser/blob"), QByteArray(400'000, 'c'));
        home.write(QStringLiteral("Library/Caches/<b>Zalo</b>/data"), QByteArray(120'000, 'z'));
        home.write(QStringLiteral("Library/Caches/com.apple.Safari/x"), "apple");
        home.write(QStringLiteral("Library/Logs/app\nline.log"), QByteArray(90'000, 'l'));
        home.write(QStringLiteral(".Trash/old-installer.dmg"), QByteArray(60'000, 't'));
        state.junkModel().setConfirm([](const JunkModel::Question&) { return false; });
    }
    void scan()
    {
        bool done = false;
        state.scanJunk([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        settle();
    }
};

// The clean screen's primary buttons, as shown now; none on the care pages.
QStringList cleanActions(RootView& root)
{
    auto* clean = qobject_cast<CleanView*>(root.screenView());
    if (!clean)
        return {};
    if (clean->scanButton()->isVisibleTo(clean))
        return {clean->scanButton()->title()};
    if (clean->cleanButton()->isVisibleTo(clean))
        return {clean->cleanButton()->title(), clean->detailButton()->title()};
    return {};
}

void expectClean(RootView& root, const QString& name, bool english)
{
    renderAndSave(&root, name);
    EXPECT_EQ(clippedTexts(&root), QStringList()) << name.toStdString();
    EXPECT_EQ(unreachableActions(&root, cleanActions(root)), QStringList()) << name.toStdString();
    EXPECT_EQ(overlappingTexts(&root), QStringList()) << name.toStdString();
    if (english) {
        QStringList missing = vietnameseTexts(root.screenView());
        missing.removeIf([](const QString& t) { return t.contains(QStringLiteral("Zalo")); });
        EXPECT_EQ(missing, QStringList()) << name.toStdString();
    }
}

// A care screen by itself, a little narrower than the main window gives it, with motion on.
struct MovingCare {
    bool motion = [] {
        useLook(false, false);
        Accessibility::setReduceMotionOverride(false);
        return true;
    }();
    CleanScreens s;
    JunkModel& m = s.state.junkModel();
    CareView v{s.state.navigation(), s.state.junkModel(), *s.state.tools(), s.state.health()};

    MovingCare()
    {
        v.resize(RootView::kMinWidth - 200, 600);
        v.show();
    }
};

} // namespace

TEST(CleanScreensRender, CleanAndCarePagesAtEverySizeInEveryLook)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            const QString suffix = look.name() + QLatin1Char('-') + size.name();
            CleanScreens s;
            RootView root(s.context);
            root.resize(size.width, size.height);
            root.show();
            s.state.go(Screen::clean);
            settle();
            expectClean(root, QStringLiteral("clean-fresh-") + suffix, look.english);

            s.state.scanJunk();
            settle();
            expectClean(root, QStringLiteral("clean-scanning-") + suffix, look.english);
            ASSERT_TRUE(waitUntil([&] { return !s.state.scanning(); }));
            settle();
            expectClean(root, QStringLiteral("clean-scanned-") + suffix, look.english);

            // The care pages: scanning before any run, the results, the done page after a clean.
            s.state.go(Screen::care);
            settle();
            expectClean(root, QStringLiteral("care-scanning-") + suffix, look.english);
            s.state.junkModel().startCare();
            s.state.junkModel().setCareDone(0);
            s.state.junkModel().setCareDone(1);
            settle();
            expectClean(root, QStringLiteral("care-steps-") + suffix, look.english);
            s.state.junkModel().showCareResults();
            settle();
            expectClean(root, QStringLiteral("care-results-") + suffix, look.english);
            s.state.junkModel().setConfirm([](const JunkModel::Question&) { return true; });
            s.state.cleanSelected(true);
            ASSERT_TRUE(waitUntil([&] { return !s.state.cleaning() && !s.state.scanning(); }));
            settle();
            EXPECT_EQ(s.state.careStage(), CareStage::done);
            expectClean(root, QStringLiteral("care-done-") + suffix, look.english);
        }
    }
    useLook(false, false);
}

TEST(CareView, TheResultRowsThatLeadOnOfferAReview)
{
    useLook(false, true);
    CleanScreens s;
    s.state.junkModel().startCare();
    s.state.junkModel().showCareResults();
    CareView v(s.state.navigation(), s.state.junkModel(), *s.state.tools(), s.state.health());
    v.resize(1120, 700);
    v.show();
    settle();
    renderAndSave(&v, QStringLiteral("care-results-review-en"));
    QStringList titles;
    for (const GreenButton* b : v.findChildren<GreenButton*>())
        if (b->isVisibleTo(&v))
            titles << b->title();
    EXPECT_EQ(titles.count(QStringLiteral("Review")), 3) << titles.join(u'|').toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("Show again")));
    useLook(false, false);
}

TEST(CareView, StepsAndTheDoneLogoSpringInUnlessMotionIsReduced)
{
    MovingCare care;
    CleanScreens& s = care.s;
    JunkModel& m = care.m;
    CareView& v = care.v;
    m.startCare();
    settle();
    EXPECT_EQ(v.markReveal(0), 0);
    EXPECT_EQ(v.lineOpacity(0), 1); // current
    EXPECT_NEAR(v.lineOpacity(1), 0.45, 1e-9);

    // A step ticked off: its mark and value spring in, the next line lights up.
    m.setCareDone(0);
    settle();
    EXPECT_LT(v.markReveal(0), 1);
    EXPECT_LT(v.lineOpacity(1), 1);
    EXPECT_TRUE(waitUntil([&] { return v.markReveal(0) == 1 && v.lineOpacity(1) == 1; }));

    // The done page's logo springs up from 40 % when it comes into view.
    m.showCareResults();
    m.setCareStage(CareStage::done);
    settle();
    EXPECT_EQ(v.page(), 2);
    EXPECT_LT(v.logoScale(), 0.9);
    EXPECT_TRUE(waitUntil([&] { return v.logoScale() == 1; }));

    // Less motion: everything is where it ends at once, also on a freshly built screen.
    Accessibility::setReduceMotionOverride(true);
    CareView still(s.state.navigation(), s.state.junkModel(), *s.state.tools(), s.state.health());
    still.show();
    EXPECT_EQ(still.logoScale(), 1);
    m.startCare();
    m.setCareDone(0);
    settle();
    EXPECT_EQ(still.markReveal(0), 1);
    EXPECT_EQ(still.lineOpacity(1), 1);
}

TEST(CareView, TheResultsAndDonePagesFadeInUnlessMotionIsReduced)
{
    MovingCare care;
    JunkModel& m = care.m;
    CareView& v = care.v;
    m.startCare();
    for (int i = 0; i < 5; ++i)
        m.setCareDone(i);
    settle();
    ASSERT_TRUE(waitUntil([&] { return v.markReveal(4) == 1 && v.lineOpacity(4) == 1; }));

    // Each page that follows comes in over the one before: the first picture after the change is
    // not yet the new page as it stands once the fade has ended.
    const auto fadesTo = [&](int page, const std::function<void()>& change) {
        change();
        settle();
        EXPECT_EQ(v.page(), page);
        EXPECT_TRUE(v.pageFading());
        const QImage during = v.grab().toImage();
        EXPECT_TRUE(waitUntil([&] { return !v.pageFading(); }));
        settle();
        EXPECT_NE(during, v.grab().toImage()) << page;
    };
    fadesTo(1, [&] { m.showCareResults(); });
    fadesTo(2, [&] { m.setCareStage(CareStage::done); });

    // Going back shows at once, and so does every change with less motion.
    m.startCare();
    settle();
    EXPECT_EQ(v.page(), 0);
    EXPECT_FALSE(v.pageFading());
    Accessibility::setReduceMotionOverride(true);
    m.showCareResults();
    settle();
    EXPECT_EQ(v.page(), 1);
    EXPECT_FALSE(v.pageFading());
    Accessibility::setReduceMotionOverride(std::nullopt);
}

TEST(CleanView, RowsPickKindsAndTheButtonsFollowTheScan)
{
    useLook(false, false);
    CleanScreens s;
    CleanView v(s.state.navigation(), s.state.junkModel(), s.state.health());
    v.resize(RootView::kMinWidth - 200, 600);
    v.show();
    settle();
    // Before a scan: one scan button, sizes "—".
    EXPECT_TRUE(v.scanButton()->isVisible());
    EXPECT_FALSE(v.cleanButton()->isVisible());
    EXPECT_EQ(v.kindSize(JunkKind::caches)->text(), QStringLiteral("—"));
    EXPECT_EQ(v.figure()->text(), QStringLiteral("—"));

    s.scan();
    EXPECT_FALSE(v.scanButton()->isVisible());
    EXPECT_TRUE(v.cleanButton()->isEnabled());
    EXPECT_EQ(v.cleanButton()->title(), L("Dọn %@", fmtGB(s.state.junkModel().selectedBytes())));
    // The ring shows the button's figure, its unit under it.
    const QString unit = fmtGBParts(s.state.junkModel().selectedBytes()).unit;
    EXPECT_EQ(v.caption()->text(), L("%@ rác", unit));
    EXPECT_EQ(v.cleanButton()->title(), L("Dọn %@", v.figure()->text() + u' ' + unit));
    // Clicking a kind's row picks or drops it; the downloads row opens the sheet; iPhone backups
    // change nothing.
    static_cast<QAbstractButton*>(v.kindRow(JunkKind::trash))->click();
    EXPECT_TRUE(s.state.selectedKinds().contains(JunkKind::trash));
    static_cast<QAbstractButton*>(v.kindRow(JunkKind::trash))->click();
    EXPECT_FALSE(s.state.selectedKinds().contains(JunkKind::trash));
    const QSet<JunkKind> before = s.state.selectedKinds();
    static_cast<QAbstractButton*>(v.kindRow(JunkKind::iosBackup))->click();
    EXPECT_EQ(s.state.selectedKinds(), before);
    s.state.setSelectedKinds({});
    settle();
    EXPECT_FALSE(v.cleanButton()->isEnabled());
    EXPECT_EQ(v.figure()->text(), QStringLiteral("0,0"));
}

TEST(CleanView, ARefusalShowsAsAWarningUntilTheNextScan)
{
    useLook(false, false);
    CleanScreens s;
    std::int64_t clockMs = 1'000'000;
    s.state.junkModel().system().monotonicMs = [&] { return clockMs; };
    CleanView v(s.state.navigation(), s.state.junkModel(), s.state.health());
    v.resize(RootView::kMinWidth - 200, 600);
    v.show();
    s.scan();
    s.state.setSelectedKinds({JunkKind::trash});
    clockMs += 301'000; // the scan is too old to empty the Trash
    s.state.cleanSelected(true);
    settle();
    ASSERT_TRUE(v.message()->isVisible());
    EXPECT_EQ(v.message()->text(),
              L("Kết quả quét đã cũ hơn 5 phút — hãy quét lại trước khi làm rỗng Thùng rác."));
    EXPECT_EQ(v.message()->style().tone.now(), Tone::level(Level::warn).now());
    s.scan();
    EXPECT_FALSE(v.message()->isVisible());
}

TEST(CleanDetail, TicksWriteExclusionsAndPickedDownloads)
{
    useLook(false, false);
    CleanScreens s;
    const QString setup = s.home.root() + QStringLiteral("/Downloads/old-setup.dmg");
    s.home.write(QStringLiteral("Downloads/old-setup.dmg"), QByteArray(250'000, 'd'));
    // A download is old by its change time too, which no test can set back: the clock runs ahead.
    s.state.junkModel().system().now = [later = QDateTime::currentDateTime().addDays(400)] { return later; };
    s.scan();
    CleanDetail d(s.state.junkModel());
    ItemListModel& m = *d.listModel();
    const QString blob = s.home.root() + QStringLiteral("/Library/Caches/com.example.browser");
    ASSERT_TRUE(m.find(blob));
    ASSERT_TRUE(m.find(setup));
    std::int64_t cache = 0, download = 0; // as scanned (allocated sizes)
    for (const JunkCategory& c : s.state.junk())
        for (const JunkItem& item : c.items) {
            if (item.url == blob)
                cache = item.size;
            if (item.url == setup)
                download = item.size;
        }
    ASSERT_GT(download, 0);
    EXPECT_TRUE(m.isTicked(blob));
    EXPECT_FALSE(m.isTicked(setup)); // downloads are never picked for the user

    // One box at a time, and all of them at once: the sets and the total follow.
    const std::int64_t all = s.state.junkModel().selectedBytes();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool excluded, picked;
        std::int64_t selected;
    } steps[] = {
        {"a cache unticked", [&] { m.setTicked(blob, false); }, true, false, all - cache},
        {"a download ticked", [&] { m.setTicked(setup, true); }, true, true, all - cache + download},
        {"the same tick again", [&] { m.setTicked(setup, true); }, true, true, all - cache + download},
        {"the cache ticked back", [&] { m.setTicked(blob, true); }, false, true, all + download},
        {"all unticked", [&] { m.tickAll(false); }, true, false, 0},
        {"all ticked", [&] { m.tickAll(true); }, false, true, all + download},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(s.state.excludedItems().contains(blob), step.excluded);
        EXPECT_EQ(s.state.pickedDownloads().contains(setup), step.picked);
        EXPECT_EQ(s.state.junkModel().selectedBytes(), step.selected);
        EXPECT_EQ(d.total()->text(), L("Đã chọn %@", fmtGB(step.selected)));
    }
    // The Trash is not picked: its rows have no box.
    const ListItem* trash = m.find(s.home.root() + QStringLiteral("/.Trash/old-installer.dmg"));
    ASSERT_TRUE(trash);
    EXPECT_FALSE(trash->checkable);
}

// The sheet is up while showDetail is, and closing it clears the flag. It keeps its own size at any
// window size: every text whole in both looks and languages.
TEST(CleanDetail, TheSheetFollowsShowDetailBothWays)
{
    for (const Look& look : kLooks) {
        useLook(look.dark, look.english);
        CleanScreens s;
        s.scan();
        RootView root(s.context);
        root.resize(RootView::kMinWidth, RootView::kMinHeight);
        root.show();
        s.state.go(Screen::clean);
        settle();
        s.state.setShowDetail(true);
        settle();
        auto* sheet = root.findChild<Sheet*>();
        ASSERT_NE(sheet, nullptr);
        const QString name = QStringLiteral("clean-detail-") + look.name();
        renderAndSave(sheet, name);
        EXPECT_EQ(clippedTexts(sheet), QStringList()) << name.toStdString();
        EXPECT_EQ(overlappingTexts(sheet), QStringList()) << name.toStdString();
        if (look.english) {
            EXPECT_EQ(vietnameseTexts(sheet), QStringList()) << name.toStdString();
        }
        sheet->finish(QStringLiteral("done"));
        settle();
        EXPECT_FALSE(s.state.showDetail()) << name.toStdString();
    }
    useLook(false, false);
}
