/*
 * Tests ScanPanel, ScanBeacon, PairRow and CardRow. phase() builds a ScanPhase from an id and a
 * weight. markOf reports which of a phase cell's three marks is visible. The panel tests check
 * weighted percent, the time-left text, reuse of cells when the same phases update, and the cancel
 * callback. The rest check the beacon's turning and stopping, and the width breakpoints at which
 * the two row layouts switch from side by side to stacked.
 */
#include "kit_test_support.h"

#include "foundation/lang.h"
#include "kit/views/card.h"
#include "kit/views/card_row.h"
#include "kit/views/green_button.h"
#include "kit/views/pair_row.h"
#include "kit/views/scan_beacon.h"
#include "kit/views/scan_panel.h"
#include "platform/accessibility.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

ScanPhase phase(const char* id, double weight, bool finished = false)
{
    // The id fills both the first and the third field, and the status text is built from it.
    return ScanPhase{QString::fromLatin1(id), QStringLiteral("Đang xem %1…").arg(QLatin1StringView(id)),
                     QString::fromLatin1(id), weight, finished};
}

// Which mark a phase cell shows: "done", "running" or "waiting".
QString markOf(const ScanPanel& panel, int index)
{
    // The cell's first three direct children are read as the done, running and waiting marks, in
    // that order; the first one not hidden names the state.
    const QList<QWidget*> parts =
        panel.phaseCell(index)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const char* names[] = {"done", "running", "waiting"};
    for (int i = 0; i < 3; ++i) {
        if (!parts[i]->isHidden())
            return QString::fromLatin1(names[i]);
    }
    // An empty string when all three marks are hidden.
    return {};
}

QWidget* box(int w, int h)
{
    auto* b = new QWidget;
    b->setFixedSize(w, h);
    return b;
}

} // namespace

TEST(ScanPanel, APanelWithoutPhases)
{
    // English off, so the percent and time texts can be compared with fixed strings.
    Lang::setEn(false);
    ScanPanel panel(QStringLiteral("Đang quét rác"), ScanProgress{});
    EXPECT_EQ(panel.phaseCount(), 0);
    EXPECT_EQ(panel.percentText(), QStringLiteral("0%"));
    // With nothing to estimate, the time-left text is a single space rather than empty.
    EXPECT_EQ(panel.timeLeftText(), QStringLiteral(" "));
    EXPECT_FALSE(panel.showsCounter());
    EXPECT_FALSE(panel.hasCancel());
    renderWidget(panel, 500);
}

TEST(ScanPanel, PercentRoundsHalvesUp)
{
    ScanProgress p;
    // 0.124 gives 12% and 0.125 gives 13%, so a half rounds up.
    p.fractionOverride = 0.124;
    ScanPanel panel(QStringLiteral("Quét"), p);
    EXPECT_EQ(panel.percentText(), QStringLiteral("12%"));
    p.fractionOverride = 0.125;
    panel.setProgress(p);
    EXPECT_EQ(panel.percentText(), QStringLiteral("13%"));
}

TEST(ScanPanel, TheSpinnerMovesOnAsPhasesFinishAndCellsAreKept)
{
    ScanProgress p;
    // Weights 3, 1 and 1 add up to 5, so finishing caches alone gives 3/5, the 60% checked below.
    p.phases = {phase("caches", 3), phase("downloads", 1), phase("logs", 1)};
    // A start six seconds ago gives an elapsed time, so once progress is made a time-left estimate
    // can appear.
    p.started = QDateTime::currentDateTime().addSecs(-6);
    p.counter = QStringLiteral("1,2 GB · 40 file");
    bool cancelled = false;
    ScanPanel panel(QStringLiteral("Quét"), p, [&] { cancelled = true; });
    panel.show();
    EXPECT_TRUE(panel.showsCounter());
    EXPECT_EQ(markOf(panel, 0), QStringLiteral("running"));
    EXPECT_EQ(markOf(panel, 1), QStringLiteral("waiting"));
    QWidget* firstCell = panel.phaseCell(0);

    p.finish(QStringLiteral("caches"));
    panel.setProgress(p);
    // The same phase ids keep the same cell widgets; only their marks change.
    EXPECT_EQ(panel.phaseCell(0), firstCell);
    EXPECT_EQ(markOf(panel, 0), QStringLiteral("done"));
    EXPECT_EQ(markOf(panel, 1), QStringLiteral("running"));
    EXPECT_EQ(markOf(panel, 2), QStringLiteral("waiting"));
    EXPECT_EQ(panel.percentText(), QStringLiteral("60%"));
    EXPECT_NE(panel.timeLeftText(), QStringLiteral(" "));

    p.finish(QStringLiteral("downloads"));
    p.finish(QStringLiteral("logs"));
    panel.setProgress(p);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(markOf(panel, i), QStringLiteral("done"));
    // At 100% nothing is left, so the text falls back to a single space.
    EXPECT_EQ(panel.timeLeftText(), QStringLiteral(" ")); // complete: nothing to estimate

    ASSERT_TRUE(panel.hasCancel());
    QTest::mouseClick(panel.findChild<GreenButton*>(), Qt::LeftButton);
    EXPECT_TRUE(cancelled);

    // A new run with other phases replaces the cells.
    ScanProgress next;
    next.phases = {phase("size", 1), phase("hash", 4)};
    panel.setProgress(next);
    EXPECT_EQ(panel.phaseCount(), 2);
    EXPECT_FALSE(panel.showsCounter());
}

// The argument is in seconds: 0.4 s is a quarter of the 1.6-second turn, so 90 degrees.
TEST(ScanBeacon, TurnsOnceEvery1point6SecondsUnlessMotionIsReduced)
{
    EXPECT_DOUBLE_EQ(ScanBeacon::angleAt(0), 0);
    EXPECT_DOUBLE_EQ(ScanBeacon::angleAt(0.4), 90);
    // 1600.8 s is 1000 whole turns plus 0.8 s, half a turn, so 180 degrees.
    EXPECT_NEAR(ScanBeacon::angleAt(1.6 * 1000 + 0.8), 180, 1e-6);
    // Negative times wrap forward: −0.4 s gives 270 degrees, not −90.
    EXPECT_NEAR(ScanBeacon::angleAt(-0.4), 270, 1e-9);

    ScanBeacon beacon(64, QStringLiteral("laptopcomputer"));
    // The beacon animates only while shown with motion allowed; it stops as soon as reduce motion
    // is turned on, and again when hidden.
    EXPECT_FALSE(beacon.animating()); // not shown yet
    Accessibility::setReduceMotionOverride(false);
    beacon.show();
    EXPECT_TRUE(beacon.animating());
    Accessibility::setReduceMotionOverride(true);
    EXPECT_FALSE(beacon.animating());
    const QImage a = renderWidget(beacon);
    QTest::qWait(100);
    // Two renders 100 ms apart match: the beacon stands still.
    EXPECT_EQ(renderWidget(beacon), a); // stands still
    Accessibility::setReduceMotionOverride(std::nullopt);
    beacon.hide();
    EXPECT_FALSE(beacon.animating());
}

TEST(PairRow, SideColumnBesideOrUnderTheMain)
{
    QWidget host;
    // The figures below follow the spec: 14 pixels of spacing, a break at 700 and a side column
    // between 280 and 380. At 1000 the side takes 380 and main 1000 − 14 − 380 = 606; at 750 the
    // side takes 300.
    auto* row = new PairRow(PairRowSpec{14, 700, 280, 380}, &host);
    QWidget* main = box(10, 100);
    QWidget* side = box(10, 60);
    main->setMinimumSize(0, 100);
    main->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    side->setMinimumSize(0, 60);
    side->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    row->addWidget(main);
    row->addWidget(side);

    const struct {
        int width;
        QRect main, side;
        int height;
    } cases[] = {
        {1000, {0, 0, 606, 100}, {620, 0, 380, 100}, 100},
        {750, {0, 0, 436, 100}, {450, 0, 300, 100}, 100},
        {700, {0, 0, 406, 100}, {420, 0, 280, 100}, 100}, // at the break: still side by side
        {699, {0, 0, 699, 100}, {0, 114, 699, 60}, 174},
    };
    // heightForWidth is checked before setGeometry, so each height is predicted before the layout
    // is applied.
    for (const auto& c : cases) {
        EXPECT_EQ(row->heightForWidth(c.width), c.height) << c.width;
        row->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(main->geometry(), c.main) << c.width;
        EXPECT_EQ(side->geometry(), c.side) << c.width;
    }
    EXPECT_EQ(row->sizeHint(), QSize(900, 100));

    // With three children the row arranges nothing and reports zero sizes.
    row->addWidget(box(5, 5)); // three children: nothing is arranged
    EXPECT_EQ(row->sizeHint(), QSize(0, 0));
    EXPECT_EQ(row->heightForWidth(1000), 0);
}

TEST(CardRow, SharesTheRowOrStacks)
{
    QWidget host;
    // Sizes below show that the first column needs 330 pixels, each other column 200 and the
    // spacing 14, so three cards fit in 330 + 200 + 200 + 28 = 758.
    auto* row = new CardRow(CardRowSpec{14, 330, 200}, &host);
    EXPECT_EQ(row->sizeHint(), QSize(0, 0));
    QList<QWidget*> cards;
    for (int h : {50, 80, 60}) {
        auto* c = new QWidget;
        c->setMinimumHeight(h);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        c->setSizePolicy(policy);
        cards.append(c);
        row->addWidget(c);
    }
    // In a row every card is offered the full row height.
    EXPECT_TRUE(row->inRow(800));
    // The row height is the tallest minimum height, 80, and every card gets it.
    EXPECT_EQ(row->heightForWidth(800), 80);
    row->setGeometry(QRect(0, 0, 800, 80));
    // 42 spare pixels at 800 are split evenly: 14 each, giving widths 344, 214 and 214.
    EXPECT_EQ(cards[0]->geometry(), QRect(0, 0, 344, 80));
    EXPECT_EQ(cards[1]->geometry(), QRect(358, 0, 214, 80));
    EXPECT_EQ(cards[2]->geometry(), QRect(586, 0, 214, 80));

    EXPECT_TRUE(row->inRow(758));
    EXPECT_FALSE(row->inRow(757));
    // Stacked, the height is the sum of the minimum heights plus two gaps: 50 + 80 + 60 + 28 =
    // 218.
    EXPECT_EQ(row->heightForWidth(757), 50 + 80 + 60 + 2 * 14);
    row->setGeometry(QRect(0, 0, 757, 218));
    // Stacked cards take the full width at y = 50 + 14 = 64 and y = 64 + 80 + 14 = 158.
    EXPECT_EQ(cards[1]->geometry(), QRect(0, 64, 757, 80));
    EXPECT_EQ(cards[2]->geometry(), QRect(0, 158, 757, 60));

    cards[1]->hide(); // a hidden card takes no column
    // With the middle card hidden, only 330 + 200 + 14 = 544 pixels are needed.
    EXPECT_TRUE(row->inRow(544));
}
