/*
 * Exercises the small widgets of the kit by clicking them with QTest, watching their signals with
 * QSignalSpy and reading their state back through accessors. The tests cover selection and
 * repeated presses, the switch's animated knob, divider counts as rows change, hints taken from
 * the glossary or from the caller, severity symbols, the card's action or chat opener, a scroll
 * area that reaches past its frame, and rows built lazily. The reduce-motion override is global
 * and is cleared at the end of the test that sets it.
 */
#include "kit_test_support.h"

#include "foundation/build_settings.h"
#include "foundation/lang.h"
#include "kit/theme.h"
#include "kit/views/green_button.h"
#include "kit/views/kit_text.h"
#include "kit/views/mini_switch.h"
#include "kit/views/row_stack.h"
#include "kit/views/rows.h"
#include "kit/views/scroller.h"
#include "kit/views/segmented.h"
#include "kit/views/status_row.h"
#include "kit/views/symbol_label.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "platform/accessibility.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

TEST(Segmented, PressingSelectsAndReportsEveryPress)
{
    // -1 starts with no segment selected.
    Segmented seg({QStringLiteral("Một"), QStringLiteral("Hai"), QStringLiteral("Ba")}, -1);
    seg.show();
    EXPECT_EQ(seg.selected(), -1);
    // Each segment carries its title from the start and is sized for it.
    EXPECT_EQ(seg.segment(0)->accessibleName(), QStringLiteral("Một"));
    EXPECT_GT(seg.segment(0)->sizeHint().width(), 2 * 12 + 10);
    // picked carries the pressed segment's index as its first argument.
    QSignalSpy picked(&seg, &Segmented::picked);
    QTest::mouseClick(seg.segment(2), Qt::LeftButton);
    QTest::mouseClick(seg.segment(2), Qt::LeftButton);
    EXPECT_EQ(seg.selected(), 2);
    ASSERT_EQ(picked.count(), 2); // also when it already was selected
    EXPECT_EQ(picked.at(1).at(0).toInt(), 2);

    // New items refresh the segments in place.
    QAbstractButton* first = seg.segment(0);
    seg.setItems({QStringLiteral("Một"), QStringLiteral("Hai")});
    EXPECT_EQ(seg.count(), 2);
    // setItems reuses the existing buttons instead of recreating them, so pointers held elsewhere
    // stay valid.
    EXPECT_EQ(seg.segment(0), first);
    seg.setSelected(7); // matches nothing: no segment selected, nothing fails
    // Painting with an out-of-range selection must not fail.
    renderWidget(seg);
}

TEST(MiniSwitch, TogglesOnPressAndDescribesItsState)
{
    Lang::setEn(false);
    // The override is global: it forces an instant knob here, is turned off further down to see
    // the animation, and is cleared to nullopt at the end.
    Accessibility::setReduceMotionOverride(true);
    MiniSwitch sw(false, QStringLiteral("Thông báo sức khoẻ"));
    sw.show();
    QSignalSpy toggled(&sw, &QAbstractButton::toggled);
    EXPECT_EQ(sw.accessibleDescription(), QStringLiteral("Đang tắt"));
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(8, sw.height() / 2));
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(sw.knob(), 1); // less motion: no animation
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(sw.accessibleDescription(), QStringLiteral("Đang bật"));

    // The model sets it: it moves at once and does not report a press.
    sw.setOn(false);
    // The knob runs from 0 when off to 1 when on.
    EXPECT_EQ(sw.knob(), 0);
    EXPECT_EQ(sw.accessibleDescription(), QStringLiteral("Đang tắt"));
    Accessibility::setReduceMotionOverride(false);
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(8, sw.height() / 2));
    EXPECT_LT(sw.knob(), 1); // springs across
    // With motion allowed the knob moves over time; qWaitFor gives the animation up to two seconds
    // to reach 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sw.knob() == 1; }, 2000));
    Accessibility::setReduceMotionOverride(std::nullopt);
}

TEST(Rows, OneDividerBetweenEachPairOfRows)
{
    const struct {
        int items, dividers;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}};
    for (const auto& c : cases) {
        QList<Rows::Item> items;
        for (int i = 0; i < c.items; ++i)
            items.append({QStringLiteral("Nhãn %1").arg(i), QStringLiteral("Giá trị")});
        Rows rows(items);
        EXPECT_EQ(rows.count(), c.items);
        EXPECT_EQ(rows.dividerCount(), c.dividers);
    }
    // Shrinking and growing again keeps the dividers right.
    Rows rows({{QStringLiteral("A"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")}});
    // Shrinking to one row must drop the divider; growing to three must add two.
    rows.setItems({{QStringLiteral("A"), QStringLiteral("1")}});
    EXPECT_EQ(rows.dividerCount(), 0);
    rows.setItems({{QStringLiteral("A"), QStringLiteral("1")},
                   {QStringLiteral("B"), QStringLiteral("2")},
                   {QStringLiteral("C"), QStringLiteral("3")}});
    EXPECT_EQ(rows.dividerCount(), 2);
    // A text value becomes a TextLabel, reached through valueAt.
    EXPECT_EQ(qobject_cast<TextLabel*>(rows.valueAt(2))->text(), QStringLiteral("3"));
}

TEST(Rows, WidgetValuesTakeTheRowsTypeAndColour)
{
    Rows rows;
    auto* value = new QWidget;
    rows.addRow(QStringLiteral("Chip"), value);
    // A widget value gets the rows' value font of 13.5 points.
    EXPECT_EQ(value->font().pointSizeF(), KitText::font(13.5).pointSizeF());
    EXPECT_TRUE(rows.labelAt(0)->shownHint().has_value()); // "Chip" is in the glossary
}

TEST(TermLabel, ShowsTheCallersHintOrTheGlossarysOrNone)
{
    Lang::setEn(false);
    TermLabel glossary(QStringLiteral("FileVault"), std::nullopt, 13, QFont::Normal);
    EXPECT_EQ(glossary.shownHint(), QStringLiteral("Mã hoá ổ đĩa, mất máy không ai đọc được"));
    EXPECT_FALSE(glossary.hintText()->isHidden());
    EXPECT_EQ(glossary.hintText()->style().size, 11); // 13 − 4 is below the floor of 11

    // A caller's own hint replaces the glossary's, and at size 17 it is drawn at 13, four points
    // smaller.
    TermLabel own(QStringLiteral("FileVault"), QStringLiteral("Của màn hình"), 17, QFont::Normal);
    EXPECT_EQ(own.hintText()->text(), QStringLiteral("Của màn hình"));
    EXPECT_EQ(own.hintText()->style().size, 13);

    TermLabel none(QStringLiteral("Không có"), std::nullopt, 13, QFont::Normal);
    EXPECT_TRUE(none.hintText()->isHidden());
    // With no hint the term itself is drawn grey.
    EXPECT_EQ(none.termText()->style().tone, TermLabel::grey());

    // The colour tints the term, never the explanation.
    TermLabel tinted(QStringLiteral("SSD"), std::nullopt, 13, QFont::Normal, Tone(Qt::red));
    EXPECT_EQ(tinted.termText()->style().tone, Tone(Qt::red));
    // The hint stays grey, faded to 0.85, whatever tone the term is given.
    EXPECT_EQ(tinted.hintText()->style().tone, TermLabel::grey().faded(0.85));

    // setTerm looks the glossary up again, so a term that now has a hint shows it.
    none.setTerm(QStringLiteral("SSD"));
    EXPECT_FALSE(none.hintText()->isHidden());
}

TEST(StatusRow, SeveritySymbolOnlyWithALevel)
{
    StatusRow plain(QStringLiteral("person.crop.circle"), QStringLiteral("iCloud"),
                    QStringLiteral("Không đọc được"), std::nullopt, QStringLiteral("<b>Giải thích</b>"));
    // Without a level there is no symbol and the value uses the muted tone.
    EXPECT_TRUE(plain.levelSymbol()->isHidden());
    EXPECT_EQ(plain.valueLabel()->style().tone, Tone::mutedText());
    EXPECT_FALSE(plain.titleHasHint());
    EXPECT_TRUE(plain.toolTip().contains(QStringLiteral("&lt;b&gt;"))); // the help is plain text

    // An empty help string gives no tooltip, and the title has a hint because MDM is in the
    // glossary, unlike iCloud above.
    StatusRow bad(QStringLiteral("building.2"), QStringLiteral("MDM"), QStringLiteral("Có dấu hiệu"),
                  Level::bad, QString());
    EXPECT_FALSE(bad.levelSymbol()->isHidden());
    EXPECT_EQ(bad.levelSymbol()->symbol(), QStringLiteral("xmark.octagon.fill"));
    EXPECT_EQ(bad.valueLabel()->style().tone, Tone::level(Level::bad));
    EXPECT_TRUE(bad.titleHasHint());
    EXPECT_TRUE(bad.toolTip().isEmpty());

    // setValue swaps the symbol to match the new level, and nullopt hides it again.
    bad.setValue(QStringLiteral("Không thấy"), Level::ok);
    EXPECT_EQ(bad.levelSymbol()->symbol(), QStringLiteral("checkmark.circle.fill"));
    bad.setValue(QStringLiteral("—"), std::nullopt);
    EXPECT_TRUE(bad.levelSymbol()->isHidden());
}

TEST(ZaloCard, ItsOwnActionOrTheShopChat)
{
    Lang::setEn(false);
    int opened = 0, acted = 0;

    // A card with its own action runs only that action on a click, even when a chat opener is set,
    // and its button has no tooltip.
    ZaloCard withAction(QStringLiteral("message.fill"), QStringLiteral("T"), QStringLiteral("X"),
                        QStringLiteral("Gửi"), [&] { ++acted; });
    withAction.setChatOpener([&] { ++opened; });
    withAction.show();
    QTest::mouseClick(withAction.button(), Qt::LeftButton);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(withAction.button()->toolTip().isEmpty());

    // Without an action the button calls the chat opener, and its tooltip includes the shop phone
    // from the build settings.
    ZaloCard chat(QStringLiteral("message.fill"), QStringLiteral("T"), QStringLiteral("X"),
                  QStringLiteral("Nhắn"));
    chat.setChatOpener([&] { ++opened; });
    chat.show();
    QTest::mouseClick(chat.button(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(chat.button()->toolTip().contains(QStringLiteral(KELVARO_SHOP_PHONE)));
    EXPECT_TRUE(chat.button()->toolTip().contains(QStringLiteral("Mở chat Zalo với Quenmart")));
    // An empty opener makes a click do nothing.
    chat.setChatOpener({});
    QTest::mouseClick(chat.button(), Qt::LeftButton); // no opener: nothing happens
    EXPECT_EQ(opened, 1);
}

TEST(Scroller, ScrollsInAnAreaReachingBleedPastItsFrame)
{
    QWidget page;
    page.resize(400, 300);
    auto* box = new QVBoxLayout(&page);
    // The page's 20-pixel side margins leave room for the scroll area to reach past the scroller.
    box->setContentsMargins(20, 0, 20, 0);
    auto* content = new QWidget;
    content->setMinimumHeight(1000);
    // 16 is how far the scroll area reaches past each side of the scroller, as the geometry check
    // below shows.
    auto* scroller = new Scroller(16, content);
    box->addWidget(scroller);
    page.show();
    // Activating the layout and processing events settles the geometry before it is read.
    box->activate();
    QCoreApplication::processEvents();

    QScrollArea* area = scroller->area();
    EXPECT_EQ(area->parentWidget(), &page);
    // The area is a child of the page, not of the scroller, and is 16 pixels wider on each side.
    EXPECT_EQ(area->geometry(), scroller->geometry().adjusted(-16, 0, 16, 0));
    // The content stays where it would be without the scroll area.
    EXPECT_EQ(content->mapTo(&page, QPoint()).x(), scroller->x());
    // Content 1000 pixels tall on a 300-pixel page must scroll.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    scroller->hide();
    // Hiding the scroller also hides its area, even though the area is a sibling on the page.
    EXPECT_FALSE(area->isVisible());
    delete scroller; // takes its scroll area with it
    EXPECT_TRUE(page.findChildren<QScrollArea*>().isEmpty());
}

TEST(RowStack, LazyRowsAreMadeAsTheyComeIntoView)
{
    QScrollArea area;
    area.resize(300, 200);
    area.setWidgetResizable(true);
    // true turns on lazy building, unlike the eager stack below that passes false.
    auto* stack = new RowStack(0, Qt::AlignLeft, true);
    int made = 0;
    // 10000 rows of 20 pixels each: only those near the 200-pixel viewport should be made.
    stack->setRows(10000, [&](int i) {
        ++made;
        auto* row = new TextLabel(QString::number(i));
        row->setFixedHeight(20);
        return row;
    });
    area.setWidget(stack);
    area.show();
    // Rows are made from the next event-loop turns; under load that can take a while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->builtCount() > 0; }, 2000));
    QTest::qWait(20);
    const int first = stack->builtCount();
    // Fewer than 100 rows built shows that rows out of view are not made up front.
    EXPECT_LT(first, 100);

    // Jumping to the bottom must make more rows, yet still not all of them.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->builtCount() > first; }, 2000));
    EXPECT_LT(stack->builtCount(), 10000);

    // A refresh with an updater keeps the rows that exist.
    QWidget* row0 = stack->rowAt(0);
    const int before = made;
    // With an updater, existing rows are updated in place instead of rebuilt, so row 0 keeps its
    // widget, shows '#0', and the builder is not called.
    stack->setRows(
        5000,
        [&](int i) {
            ++made;
            return new TextLabel(QString::number(i));
        },
        [](QWidget* row, int i) { static_cast<TextLabel*>(row)->setText(QStringLiteral("#%1").arg(i)); });
    EXPECT_EQ(stack->rowAt(0), row0);
    EXPECT_EQ(static_cast<TextLabel*>(row0)->text(), QStringLiteral("#0"));
    EXPECT_EQ(made, before);

    // An eager stack builds every row at once, and setting zero rows with no builder clears them.
    RowStack eager(4, Qt::AlignLeft, false);
    eager.setRows(50, [](int i) { return new TextLabel(QString::number(i)); });
    EXPECT_EQ(eager.builtCount(), 50);
    eager.setRows(0, {});
    EXPECT_EQ(eager.builtCount(), 0);
}
