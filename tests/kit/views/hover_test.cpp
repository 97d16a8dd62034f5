/*
 * Tests how hover effects drive the icons under them, and nearby press and underlay behaviour.
 * hoverLift and hoverRow attach effects to a card and to a row inside it. Synthetic enter and
 * leave events switch those effects. Each IconSquare then follows the nearest hovered ancestor
 * through Hover::isHovered and animates hoverProgress toward 1 or 0. The reduce-motion override is
 * process-wide, so a test that sets it also puts it back to std::nullopt before ending.
 */
#include "kit_test_support.h"

#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/glass.h"
#include "kit/views/green_button.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/pastel_background.h"
#include "kit/views/press_style.h"
#include "kit/views/rows.h"
#include "kit/views/underlay.h"
#include "platform/accessibility.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

void enter(QWidget* w)
{
    // sendEvent delivers the event synchronously, so the hover flag is already set when it returns
    // and the test can check isHovered at once, with no waiting; only the animated progress needs
    // settles.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    // A leave needs no position, so a plain QEvent of type Leave is enough.
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// A card with an icon square, and a highlighted row with its own icon square inside the card.
struct LiftedCard {
    // The root of the fixture: the card and the loose icon are added to its layout and so become
    // its children, and destroying the fixture deletes them all.
    PastelBackground bg;
    GlassFrame* card;
    IconSquare* cardIcon;
    QWidget* row;
    IconSquare* rowIcon;
    // A sibling of the card, so neither hover effect sits above it; it serves as the control that
    // must never react.
    IconSquare* loose; // outside any hover effect

    LiftedCard()
    {
        auto* box = new QVBoxLayout(&bg);
        card = new GlassFrame(22, 0.55);
        auto* inner = new QVBoxLayout(card);
        cardIcon = new IconSquare(QStringLiteral("doc.fill"), Theme::green(), 34);
        inner->addWidget(cardIcon);
        row = new QWidget;
        auto* line = new QHBoxLayout(row);
        rowIcon = new IconSquare(QStringLiteral("power"), Theme::orange(), 22);
        line->addWidget(rowIcon);
        inner->addWidget(row);
        box->addWidget(card);
        loose = new IconSquare(QStringLiteral("trash"), Theme::red(), 22);
        box->addWidget(loose);
        // The last argument asks for the hand pointer: true for the card here and false for the
        // row below, which OnlyWhereAskedDoesThePointerBecomeAHand checks.
        hoverLift(card, QStringLiteral("tile.doc.fill"), 22, true);
        hoverRow(row, QString(), 9, false);
        // A fixed size, so every render of this fixture has the same dimensions and the images can
        // be compared.
        bg.resize(400, 300);
        bg.show();
    }
};

// qWaitFor runs the event loop, letting animation timers fire, until the condition holds; it
// returns false if 2000 ms pass first.
bool settles(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 2000);
}

} // namespace

TEST(Hover, TheNearestLiftOrRowGovernsTheIconsInsideIt)
{
    // Forces motion on, so the progress animation runs whatever the system setting is.
    Accessibility::setReduceMotionOverride(false);
    LiftedCard f;
    EXPECT_FALSE(Hover::isHovered(f.cardIcon));

    enter(f.card);
    EXPECT_TRUE(Hover::isHovered(f.cardIcon));
    EXPECT_FALSE(Hover::isHovered(f.rowIcon)); // the row's own flag, not the card's
    EXPECT_FALSE(Hover::isHovered(f.loose));
    EXPECT_TRUE(settles([&] { return f.cardIcon->hoverProgress() == 1; }));
    // The card's icon has already reached 1, and the row's icon is still 0: the card's hover does
    // not pass through the row.
    EXPECT_EQ(f.rowIcon->hoverProgress(), 0);

    enter(f.row);
    EXPECT_TRUE(Hover::isHovered(f.rowIcon));
    EXPECT_TRUE(settles([&] { return f.rowIcon->hoverProgress() == 1; }));

    // The row is left before the card, the order in which a real pointer leaves nested widgets.
    leave(f.row);
    leave(f.card);
    EXPECT_TRUE(settles([&] { return f.cardIcon->hoverProgress() == 0 && f.rowIcon->hoverProgress() == 0; }));
    EXPECT_EQ(f.loose->hoverProgress(), 0);
}

// The hand is set only while hovered; WA_SetCursor being false afterwards means the cursor was
// unset, not replaced by an explicit arrow.
TEST(Hover, OnlyWhereAskedDoesThePointerBecomeAHand)
{
    LiftedCard f;
    enter(f.card);
    EXPECT_EQ(f.card->cursor().shape(), Qt::PointingHandCursor);
    leave(f.card);
    EXPECT_FALSE(f.card->testAttribute(Qt::WA_SetCursor));

    enter(f.row); // pointer false
    EXPECT_FALSE(f.row->testAttribute(Qt::WA_SetCursor));

    // Adding the button to the fixture's layout reparents it under the background, so the fixture
    // deletes it.
    auto* button = new GreenButton(QStringLiteral("Dọn"), false); // the glow always shows the hand
    f.bg.layout()->addWidget(button);
    enter(button);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    leave(button);
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetCursor));
}

TEST(Hover, DisabledWidgetsDoNotAnswerThePointer)
{
    GreenButton button(QStringLiteral("Dọn"), false);
    button.setEnabled(false);
    enter(&button);
    // findChild searches recursively; the ASSERT stops the test before a null effect could be
    // used.
    auto* glow = button.findChild<HoverEffect*>();
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->hovered());
}

// setItems with the same number of rows keeps the row widgets, so a refresh while the pointer
// rests on a row keeps its highlight.
TEST(Hover, RowHoverSurvivesARefreshOfTheRows)
{
    Rows rows(
        {{QStringLiteral("SSD"), QStringLiteral("Tốt")}, {QStringLiteral("RAM"), QStringLiteral("16 GB")}});
    QWidget* first = rows.rowAt(0);
    enter(first);
    // Direct children only: this picks the effect attached to the row itself, not one on a widget
    // nested inside it.
    auto* effect = first->findChild<HoverEffect*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->hovered());

    rows.setItems({{QStringLiteral("SSD"), QStringLiteral("Nên xem")},
                   {QStringLiteral("RAM"), QStringLiteral("8 GB")}});
    EXPECT_EQ(rows.rowAt(0), first);
    EXPECT_TRUE(effect->hovered());
    EXPECT_EQ(rows.count(), 2);
}

// With reduce motion, the transform becomes the identity while the glow stays, so three renders
// must all differ: tilted, still-but-glowing and resting.
TEST(Hover, ReduceMotionKeepsTheIconStillButLetsItGlow)
{
    LiftedCard f;
    enter(f.card);
    ASSERT_TRUE(settles([&] { return f.cardIcon->hoverProgress() == 1; }));
    Accessibility::setReduceMotionOverride(false);
    const QTransform tilted = f.cardIcon->hoverTransform();
    // For a uniform scale s with a rotation θ, m11 = s·cosθ and m12 = s·sinθ, so the hypot gives s
    // = 1.1 and the atan2 gives θ = −7 degrees.
    EXPECT_NEAR(std::hypot(tilted.m11(), tilted.m12()), 1.1, 1e-9);
    EXPECT_NEAR(std::atan2(tilted.m12(), tilted.m11()) * 180 / M_PI, -7, 1e-6);
    const QImage moving = renderWidget(f.bg, 400, 1);

    // The override is changed while the card is still hovered, and the transform is already the
    // identity, so the transform is computed from the current setting each time it is read.
    Accessibility::setReduceMotionOverride(true);
    EXPECT_TRUE(f.cardIcon->hoverTransform().isIdentity());
    const QImage still = renderWidget(f.bg, 400, 1);
    leave(f.card);
    ASSERT_TRUE(settles([&] { return f.cardIcon->hoverProgress() == 0; }));
    const QImage rest = renderWidget(f.bg, 400, 1);
    // Restores the system setting so that later tests are not affected.
    Accessibility::setReduceMotionOverride(std::nullopt);

    // Still but glowing: different from the resting square and from the tilted one.
    EXPECT_NE(still, rest);
    EXPECT_NE(still, moving);
}

// While pressed, the button's scale eases to 0.97 with a graphics effect installed; on release it
// eases back to exactly 1, the effect is removed and one click is emitted.
TEST(PressStyle, APressedButtonShrinksAndSpringsBack)
{
    GreenButton button(QStringLiteral("Dọn ngay"), false);
    button.show();
    PressStyle* press = PressStyle::of(&button);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->scale(), 1);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });

    QTest::mousePress(&button, Qt::LeftButton);
    // A tolerance, since the animated scale need not land exactly on 0.97.
    EXPECT_TRUE(settles([&] { return std::abs(press->scale() - 0.97) < 0.001; }));
    EXPECT_NE(button.graphicsEffect(), nullptr);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_TRUE(settles([&] { return press->scale() == 1 && button.graphicsEffect() == nullptr; }));
    EXPECT_EQ(clicks, 1);
}

// Underlay::hostOf must look past the plain holder to find the background, and the card's shadow
// must darken pixels on the host outside the card's own rectangle.
TEST(Underlay, ACardShadowReachesPastTheCardOnItsHost)
{
    PastelBackground bg;
    auto* box = new QVBoxLayout(&bg);
    box->setContentsMargins(40, 40, 40, 40);
    auto* holder = new QWidget; // a plain container between card and host
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(16);
    card->setFixedSize(200, 100);
    inner->addWidget(card);
    box->addWidget(holder);
    const QImage with = renderWidget(bg, 0, 1);

    EXPECT_EQ(Underlay::hostOf(card), &bg);
    card->hide();
    const QImage without = renderWidget(bg, 0, 1);
    card->show();
    // The card is 200 by 100, so local (100, 108) is its horizontal centre, 8 pixels below its
    // bottom edge, mapped into the background's coordinates.
    const QPoint below = card->mapTo(&bg, QPoint(100, 100 + 8)); // under the card's bottom edge
    ASSERT_TRUE(QRect(QPoint(), with.size()).contains(below));
    // A lower grey value at the same point with the card shown than with it hidden means the
    // shadow painted there.
    EXPECT_LT(qGray(with.pixel(below)), qGray(without.pixel(below)));
    const QPoint holderBottom = holder->mapTo(&bg, QPoint(0, holder->height()));
    // The holder has no margins around the card, so its bottom is near the card's; the sample
    // point lies below it, on the host rather than the card.
    EXPECT_GT(below.y(), holderBottom.y() - 10); // past the card: outside its own frame
}

// An icon square with no pastel background above it: hostOf gives nullptr, and rendering and
// deleting it while shown must not crash.
TEST(Underlay, PiecesWithoutAHostPaintNoUnderlayAndDoNotFail)
{
    QWidget plain;
    auto* box = new QVBoxLayout(&plain);
    auto* square = new IconSquare(QStringLiteral("sparkles"), Theme::green(), 22);
    box->addWidget(square);
    EXPECT_EQ(Underlay::hostOf(square), nullptr);
    renderWidget(plain);
    // processEvents delivers any events queued by the deletion while the rest of the widget tree
    // is still alive.
    delete square; // going away while shown
    QCoreApplication::processEvents();
}
