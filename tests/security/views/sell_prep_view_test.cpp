/*
 * Tests the sell-preparation checklist screen for layout and behaviour. Helpers wrap a reader
 * function in a SellPrepModel. expectChecklistFits then builds the full root window around that
 * model at every window size and look, saves renders, and asserts that no text is clipped,
 * overlapping, cut or left untranslated. The read runs off the test's thread: tests start it with
 * refresh() or a first show and poll reading() until it ends, which is why the semaphore gate can
 * block the reader without stalling the test. Later tests drive one view through ticks, progress
 * and navigation to valuation, then check the sidebar badge.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/bar.h"
#include "kit/views/green_button.h"
#include "kit/views/kit_text.h"
#include "kit/views/pill.h"
#include "kit/views/press_style.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "security/sell_prep_model.h"
#include "security/sell_reader.h"
#include "security/views/sell_prep_view.h"
#include "shell/views/root_view.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"

#include <QDir>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A two-day-old backup, Find My still on, iCloud signed out, three paired devices.
SellChecks fixtureChecks()
{
    SellChecks c;
    // Dates are taken relative to now, so the backup stays two days old whenever the test runs.
    c.lastBackup = QDateTime::currentDateTime().addDays(-2);
    c.iCloud = OnOff::off;
    c.findMy = OnOff::on;
    c.pairedBT = 3;
    return c;
}

std::unique_ptr<SellPrepModel> modelReading(SellPrepModel::Reader reader)
{
    // The fixed home path goes to the reader, which the fixture reader ignores; the clock lambda
    // returns real time, so backup ages are measured against the actual now.
    return std::make_unique<SellPrepModel>(std::move(reader), QStringLiteral("/home/someone"),
                                           [] { return QDateTime::currentDateTime(); });
}

// Pills are not kit texts: each is checked for room and, in English, for translation here.
QStringList cutOrUntranslatedPills(QWidget* root, bool english)
{
    QStringList out;
    for (Pill* p : root->findChildren<Pill*>()) {
        if (!p->isVisibleTo(root))
            continue;
        // A width below the size hint means layout squeezed the pill and its text is cut.
        if (p->width() < p->sizeHint().width())
            out.append(QStringLiteral("cut pill \"%1\"").arg(p->text()));
        // Built once; each character is lowercased before lookup, so capitals count too.
        static const QString vietnamese = QStringLiteral("ăâđêôơưàáảãạằắầấèéẻẽẹềếìíòóỏõọồốờớùúủũụừứỳý");
        if (english && std::any_of(p->text().cbegin(), p->text().cend(),
                                   [](QChar c) { return vietnamese.contains(c.toLower()); }))
            out.append(QStringLiteral("untranslated pill \"%1\"").arg(p->text()));
    }
    return out;
}

// The checklist as the main window shows it at every size, with a model of the test's.
void expectChecklistFits(SellPrepModel& sp, const QString& scenario)
{
    // A fresh ViewModels and RootView is made for every size and look pair, and useLook runs first
    // so every text is built in that look.
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            ViewModels m;
            // The factory captures sp by reference, so every built view shares the test's model;
            // sp must outlive each root.
            m.pages.addScreen(Screen::sellprep, [&sp](const ScreenContext& c) {
                return new SellPrepView(c.state.navigation(), sp);
            });
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            m.state.go(Screen::sellprep);
            // Lets layout and navigation finish before the built screen and geometry are checked.
            settle();
            ASSERT_EQ(root.builtScreen(), Screen::sellprep);
            const QString name = QStringLiteral("sellprep-%1-%2-%3").arg(scenario, look.name(), size.name());
            renderAndSave(&root, name);
            // The window shows only the visible part of the scroller; checking its content widget
            // covers rows below the fold too.
            QWidget* content = scrollContent(root.screenView());
            ASSERT_NE(content, nullptr);
            renderAndSave(content, name + QStringLiteral("-whole"));
            EXPECT_EQ(clippedTexts(content), QStringList()) << name.toStdString();
            EXPECT_EQ(overlappingTexts(content), QStringList()) << name.toStdString();
            EXPECT_EQ(cutOrUntranslatedPills(content, look.english), QStringList()) << name.toStdString();
            EXPECT_EQ(clippedTexts(root.sidebar()), QStringList()) << name.toStdString();
            if (look.english) {
                EXPECT_EQ(vietnameseTexts(content), QStringList()) << name.toStdString();
            }
        }
    }
    // Restores the light, Vietnamese look so later tests start from it.
    useLook(false, false);
}

} // namespace

TEST(SellPrepView, AFixtureReadingWithTicksKeepsEveryText)
{
    auto sp = modelReading([](const QString&) { return fixtureChecks(); });
    sp->refresh();
    // refresh starts the read; wait up to five seconds for reading() to turn false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sp->reading(); }, 5000));
    sp->toggle(SellItem::messages);
    sp->toggle(SellItem::erase);
    // The two items the fixture reading marks done, plus the two toggled here, give four.
    ASSERT_EQ(sp->done(), QSet<int>({0, 1, 3, 6}));
    expectChecklistFits(*sp, QStringLiteral("fixture"));
}

TEST(SellPrepView, ThisMachinesReadingKeepsEveryText)
{
    // Runs the real reader against the fixed home path on this machine.
    auto sp = modelReading([](const QString& home) { return SellReader::read(home); });
    sp->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sp->reading(); }, 10000));
    // No backup tool here: that is said in a warning pill; iCloud and Find My stay unknown.
    EXPECT_EQ(sp->checks()->lastBackup, std::nullopt);
    EXPECT_EQ(sp->checks()->backupText, QStringLiteral("Chưa đọc được (không thấy công cụ sao lưu)"));
    EXPECT_EQ(sp->checks()->iCloud, OnOff::unknown);
    EXPECT_EQ(sp->checks()->findMy, OnOff::unknown);
    expectChecklistFits(*sp, QStringLiteral("this-machine"));
}

TEST(SellPrepView, RowsTicksProgressAndTheValuationCard)
{
    useLook(false, false);
    ViewModels m;
    // The semaphore starts at zero, so the reader blocks at acquire and the model stays in its
    // reading state for the checks below.
    auto gate = std::make_shared<QSemaphore>();
    auto sp = modelReading([gate](const QString&) {
        gate->acquire();
        return fixtureChecks();
    });
    m.state.go(Screen::sellprep);
    SellPrepView view(m.state.navigation(), *sp);
    view.resize(760, 600);
    view.show(); // the first appearance reads
    settle();
    EXPECT_TRUE(sp->reading());
    EXPECT_FALSE(view.recheckButton()->isEnabled());
    EXPECT_EQ(view.recheckButton()->title(), QStringLiteral("Đang đọc…"));
    // While reading, nothing counts as done and every finding pill is hidden.
    EXPECT_EQ(view.progressLabel()->text(), QStringLiteral("0/7 việc đã xong"));
    EXPECT_EQ(view.progressBar()->value(), 0.0);
    for (SellItemRow* row : view.rows())
        EXPECT_TRUE(row->findingPill()->isHidden());
    // Releasing the gate lets the reader return the fixture, after which two items count as done.
    gate->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sp->reading(); }, 5000));
    settle();
    EXPECT_TRUE(view.recheckButton()->isEnabled());
    EXPECT_EQ(view.recheckButton()->title(), QStringLiteral("Kiểm tra lại"));
    EXPECT_EQ(view.progressLabel()->text(), QStringLiteral("2/7 việc đã xong"));

    // Rows are indexed by rawValue of the item, so row order follows the enum order.
    SellItemRow* findMy = view.rows()[rawValue(SellItem::findMy)];
    EXPECT_EQ(findMy->titleLabel()->text(), QStringLiteral("Tắt Tìm Mac"));
    EXPECT_FALSE(findMy->findingPill()->isHidden());
    EXPECT_EQ(findMy->findingPill()->text(), QStringLiteral("Vẫn đang bật"));
    EXPECT_EQ(findMy->findingPill()->level(), Level::bad);

    // Ticking erase strikes its title; its last-step pill stays either way.
    SellItemRow* erase = view.rows()[rawValue(SellItem::erase)];
    ASSERT_NE(erase->lastPill(), nullptr);
    EXPECT_FALSE(erase->titleLabel()->style().strikeOut);
    EXPECT_EQ(erase->tickButton()->toolTip(), KitText::plainToolTip(QStringLiteral("Đánh dấu đã làm")));
    // Clicking the tick toggles the model, restyles the row and moves progress from 2/7 to 3/7.
    erase->tickButton()->click();
    settle();
    EXPECT_TRUE(sp->isDone(SellItem::erase));
    EXPECT_TRUE(erase->titleLabel()->style().strikeOut);
    EXPECT_EQ(erase->tickMark()->symbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(erase->tickButton()->toolTip(), KitText::plainToolTip(QStringLiteral("Bỏ đánh dấu")));
    EXPECT_FALSE(erase->lastPill()->isHidden());
    EXPECT_EQ(view.progressLabel()->text(), QStringLiteral("3/7 việc đã xong"));
    // Ticking each row not yet done fills the checklist, so the bar reaches 1.0.
    for (SellItemRow* row : view.rows()) {
        if (!sp->isDone(row->item()))
            row->tickButton()->click();
    }
    settle();
    EXPECT_EQ(view.progressLabel()->text(), QStringLiteral("7/7 việc đã xong"));
    EXPECT_EQ(view.progressBar()->value(), 1.0);

    // This desktop has neither the settings panes nor Apple's applications: no row has a button.
    for (SellItemRow* row : view.rows())
        EXPECT_EQ(row->actionButton(), nullptr) << rawValue(row->item());

    // Coming back reads nothing again; the valuation card leads on and keeps the way back.
    view.hide();
    // A second appearance must not start another read; only the first one does.
    view.show();
    EXPECT_FALSE(sp->reading());
    view.valuationCard()->button()->click();
    settle();
    EXPECT_EQ(m.state.screen(), Screen::valuation);
    // Navigation pushes sellprep on the back stack, so the valuation screen can return to it.
    EXPECT_EQ(m.state.back().last(), Screen::sellprep);
}

TEST(SellPrepView, TheSidebarCountsTheTicks)
{
    useLook(false, false);
    ViewModels m;
    RootView root(m.context);
    root.show();
    settle();
    // The sidebar reads the same state's model: empty with no ticks, "2/7" after two toggles.
    EXPECT_EQ(root.sidebar()->badge(Screen::sellprep), QString());
    m.state.sellPrep()->toggle(SellItem::appStore);
    m.state.sellPrep()->toggle(SellItem::erase);
    settle();
    EXPECT_EQ(root.sidebar()->badge(Screen::sellprep), QStringLiteral("2/7"));
}
