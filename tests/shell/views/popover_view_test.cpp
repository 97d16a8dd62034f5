/*
 * Tests the popover by building it over a ViewModels state and feeding it dashboard and live
 * figures through showFigures, then reading back its mini cards, status rows, buttons and labels.
 * The two helpers reduce visible widgets to values a test can compare. The tests cover which cards
 * are shown (heat before fan), the battery row, the quick-clean title and message line, the host's
 * three callbacks through buttons and shortcuts, the quit button's fit in both languages, and a
 * hidden popover that skips sampler ticks until it is shown or asked to refresh.
 */
#include "test_support.h"
#include "views_support.h"

#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/text_label.h"
#include "monitor/monitor.h"
#include "shell/views/popover_view.h"

#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lists each mini card that is not hidden as "label=value", in miniCards order, so a comparison
// checks both which cards show and their places.
QStringList shownCards(const PopoverView& v)
{
    QStringList out;
    for (const auto& c : v.miniCards())
        if (!c.card->isHidden())
            out.append(c.label->text() + u'=' + c.value->text());
    return out;
}

// Counts visible status rows and writes the visible dividers through the pointer, which must not
// be null and is zeroed on every call; a row whose divider is null adds none.
int shownRows(const PopoverView& v, int* dividers)
{
    int rows = 0;
    *dividers = 0;
    for (const auto& r : v.statusRows()) {
        rows += r.row->isHidden() ? 0 : 1;
        *dividers += r.divider && !r.divider->isHidden() ? 1 : 0;
    }
    return rows;
}

} // namespace

TEST(PopoverView, CardsWithAndWithoutATemperature)
{
    useLook(false, false);
    ViewModels m;
    PopoverView v(m.state, nullptr, m.defaults, {});
    v.show();
    LiveFigures live;
    // A fraction, so 0.07 shows as "7%".
    live.cpu = 0.07;
    // 6.3 × 2^30 bytes, shown as "6,3/16 GB" with the comma the Vietnamese look uses.
    live.ramUsed = std::uint64_t(6.3 * (1ull << 30));
    live.ramTotal = 16ull << 30;
    // Bytes per second: 12,345 shows as "12 KB/s".
    live.netDown = 12'345;
    live.fanRPM = 1850;

    live.tempC = 61.4;
    v.showFigures({}, live);
    // A fan speed is set too, yet with a temperature the third card is heat and 61.4 shows as
    // 61°C.
    EXPECT_EQ(shownCards(v), (QStringList{QStringLiteral("CPU=7%"), QStringLiteral("RAM=6,3/16 GB"),
                                          QStringLiteral("Nhiệt=61°C"), QStringLiteral("Mạng ↓=12 KB/s")}));
    live.tempC.reset();
    v.showFigures({}, live);
    // Without a temperature the fan takes the third place, and 1850 is grouped with a dot as
    // "1.850".
    EXPECT_EQ(shownCards(v),
              (QStringList{QStringLiteral("CPU=7%"), QStringLiteral("RAM=6,3/16 GB"),
                           QStringLiteral("Quạt=1.850 vòng/phút"), QStringLiteral("Mạng ↓=12 KB/s")}));
    live.fanRPM.reset();
    v.showFigures({}, live);
    // Neither heat nor fan: only three cards remain.
    EXPECT_EQ(shownCards(v), (QStringList{QStringLiteral("CPU=7%"), QStringLiteral("RAM=6,3/16 GB"),
                                          QStringLiteral("Mạng ↓=12 KB/s")}));
    // And back: the heat card returns in its place.
    live.tempC = 45;
    v.showFigures({}, live);
    EXPECT_EQ(shownCards(v).value(2), QStringLiteral("Nhiệt=45°C"));
}

TEST(PopoverView, StatusRowsAndTheBatteryRow)
{
    useLook(false, false);
    ViewModels m;
    PopoverView v(m.state, nullptr, m.defaults, {});
    v.show();
    LiveFigures live;
    int dividers = 0;
    v.showFigures({}, live);
    // No battery figures: five rows with one divider fewer than rows.
    EXPECT_EQ(shownRows(v, &dividers), 5);
    EXPECT_EQ(dividers, 4);
    live.batteryPercent = 80;
    v.showFigures({}, live);
    // A battery level adds a sixth row and its divider; the new row is index 5.
    EXPECT_EQ(shownRows(v, &dividers), 6);
    EXPECT_EQ(dividers, 5);
    EXPECT_EQ(v.statusRows()[5].value->text(), QStringLiteral("80%"));
    // Installed without a level: the row stays, saying so, and fits in both languages.
    live.batteryPercent.reset();
    // Present but without a level; the expected text goes through L, so it follows the language
    // set on each pass.
    live.batteryPresent = true;
    for (const bool english : {false, true}) {
        useLook(false, english);
        v.showFigures({}, live);
        // Settle so the relabelled row is laid out before clipping is measured.
        settle();
        EXPECT_EQ(shownRows(v, &dividers), 6) << english;
        EXPECT_EQ(v.statusRows()[5].value->text(), L("Có pin — chưa đọc được mức sạc"));
        EXPECT_EQ(clippedTexts(&v), QStringList()) << english;
    }
    useLook(false, false);
    live.batteryPresent = false;
    v.showFigures({}, live);
    EXPECT_EQ(shownRows(v, &dividers), 5); // a machine without a battery has no battery row
    live.batteryPercent = 80;

    DashboardFigures d;
    // While cleaning, the quick-clean button changes its title and lastMessage shows in the
    // message label; plain figures afterwards hide the label and restore the title.
    d.cleaning = true;
    d.lastMessage = QStringLiteral("Đã dọn 2,1 GB.");
    v.showFigures(d, live);
    EXPECT_EQ(v.quickCleanButton()->title(), QStringLiteral("Đang dọn…"));
    EXPECT_FALSE(v.messageLabel()->isHidden());
    EXPECT_EQ(v.messageLabel()->text(), QStringLiteral("Đã dọn 2,1 GB."));
    v.showFigures({}, live);
    EXPECT_TRUE(v.messageLabel()->isHidden());
    EXPECT_EQ(v.quickCleanButton()->title(), QStringLiteral("Quét & dọn nhanh"));
}

TEST(PopoverView, ButtonsAndShortcutsRunTheHostsActions)
{
    useLook(false, false);
    ViewModels m;
    int opened = 0, settings = 0, quits = 0;
    // Callbacks in order: open the app, open settings, quit; each only counts its calls.
    PopoverView v(m.state, nullptr, m.defaults, {[&] { ++opened; }, [&] { ++settings; }, [&] { ++quits; }});
    v.show();
    // The window must be exposed and focused for the key clicks to reach its shortcuts: Ctrl+Q
    // quits, Ctrl+comma opens settings.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.activateWindow();
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(settings, 1);
    for (auto* b : v.findChildren<QAbstractButton*>())
        if (b->accessibleName() == QStringLiteral("Mở Kelvaro"))
            b->click();
    EXPECT_EQ(opened, 1);
    // The quick clean scans first (nothing was scanned yet) and stays in the popover.
    v.quickCleanButton()->click();
    EXPECT_TRUE(m.state.scanning());
    EXPECT_EQ(opened, 1);
    EXPECT_NE(m.state.screen(), Screen::clean);
    // Stops the scan so it does not run past the test.
    m.state.cancelJunkScan();
}

TEST(PopoverView, TheQuitButtonNamesItsShortcutAndIsNeverCut)
{
    for (const bool english : {false, true}) {
        useLook(false, english);
        ViewModels m;
        PopoverView v(m.state, nullptr, m.defaults, {});
        v.show();
        settle();
        QAbstractButton* quit = nullptr;
        for (auto* b : v.findChildren<QAbstractButton*>())
            if (b->accessibleName() == L("Thoát {app}"))
                quit = b;
        ASSERT_NE(quit, nullptr) << english;
        QStringList texts;
        for (const TextLabel* t : quit->findChildren<TextLabel*>())
            texts << t->text();
        // NativeText so the expected key matches the platform's own spelling of Ctrl+Q.
        const QString key = QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText);
        EXPECT_EQ(texts, (QStringList{L("Thoát {app}"), key})) << english;
        // At least its size hint wide, so neither label nor shortcut is squeezed.
        EXPECT_GE(quit->width(), quit->sizeHint().width()) << english;
        EXPECT_EQ(clippedTexts(&v), QStringList()) << english;
        renderAndSave(&v,
                      english ? QStringLiteral("popover-footer-en") : QStringLiteral("popover-footer-vi"));
    }
    useLook(false, false);
}

TEST(PopoverView, HiddenItDoesNoWorkAndCatchesUpWhenShown)
{
    useLook(false, false);
    ViewModels m;
    TempTree machine;
    // The sampler is built over a temporary tree and ticked by hand, so the test decides when
    // figures change.
    Monitor monitor(Monitor::Sources{machine.root(), machine.root(), nullptr, [] { return 0.0; }});
    QStringList todos;
    int reads = 0; // every refresh reads the to-do list once
    m.state.setTodosHook([&](const AppState&) {
        ++reads;
        return todos;
    });
    PopoverView v(m.state, &monitor, m.defaults, {});
    // The verdict with no to-dos, captured before any tick.
    const QString calm = v.verdictLabel()->text();
    // Sets the to-dos the next refresh will read, zeroes the read count, ticks the sampler and
    // lets queued events run.
    auto sample = [&](const QStringList& next) {
        todos = next;
        reads = 0;
        monitor.tick();
        settle();
    };

    // Hidden: sampler ticks leave the popover alone, as they find it.
    sample({QStringLiteral("Ổ sắp đầy")});
    sample({QStringLiteral("Ổ sắp đầy")});
    // Two hidden ticks: the to-do hook is never read and the verdict stays calm.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(v.verdictLabel()->text(), calm);

    // Shown, it is current at once and follows each tick (other changes may refresh it too).
    v.show();
    // Showing refreshes at once with the to-do left by the hidden ticks, so the verdict is no
    // longer calm.
    EXPECT_NE(v.verdictLabel()->text(), calm);
    sample({});
    EXPECT_GE(reads, 1);
    // With no to-dos the verdict is calm again; reads is checked as at least one, since other
    // changes may also refresh.
    EXPECT_EQ(v.verdictLabel()->text(), calm);

    // Hidden again; the host brings it up to date before measuring it, once.
    v.hide();
    sample({QStringLiteral("Ổ sắp đầy")});
    EXPECT_EQ(reads, 0);
    // The first call refreshes the stale popover; the second finds it current, so one read in all.
    v.refreshIfStale();
    v.refreshIfStale();
    EXPECT_EQ(reads, 1);
    EXPECT_NE(v.verdictLabel()->text(), calm);
}
