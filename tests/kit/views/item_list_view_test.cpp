/*
 * Tests ItemListView over an ItemListModel. sample() builds a header, 40 long rows and a
 * three-copy group placed after r1. ListScreen puts the view in a card at 980 by 640, opens the
 * group, ticks r0 and g1 and selects r2. The tests render both looks, drive clicks and Space
 * through cases that share one screen, and replace the items to check that ticks, selection and
 * open groups follow the ids.
 */
#include "views_support.h"

#include "kit/item_list_model.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/item_list_view.h"
#include "kit/views/kit_text.h"
#include "kit/views/pastel_background.h"

#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QList<ListItem> sample()
{
    QList<ListItem> items;
    items.append(ListItem::header(QStringLiteral("h1"), QStringLiteral("Tải về")));
    for (int i = 0; i < 40; ++i) {
        ListItem r;
        r.id = QStringLiteral("r%1").arg(i);
        // Titles and paths longer than a row's width, so drawing must cope with text that does not
        // fit.
        r.title = QStringLiteral("Bản cài đặt rất dài có tên không vừa một dòng số %1.dmg").arg(i);
        r.subtitle = QStringLiteral("/home/lan/Tải về/thư mục con/thư mục sâu hơn nữa/tệp %1.dmg").arg(i);
        r.size = QStringLiteral("%1,2 GB").arg(i + 1);
        r.filePath = r.subtitle;
        // r3 is disabled; clicking its box is expected to change nothing.
        r.enabled = i != 3;
        items.append(r);
        // The group follows r1, so the order is header, r0, r1, group, r2, and so on.
        if (i == 1) {
            ListItem g;
            g.kind = ListItem::Kind::group;
            g.id = QStringLiteral("g");
            g.title = QStringLiteral("3 bản giống nhau");
            g.size = QStringLiteral("2 GB");
            g.symbol = QStringLiteral("photo.on.rectangle.angled");
            g.tint = Theme::green();
            for (int c = 0; c < 3; ++c) {
                ListItem copy;
                copy.id = QStringLiteral("g%1").arg(c);
                copy.title = QStringLiteral("ảnh %1.jpg").arg(c);
                copy.subtitle = QStringLiteral("/home/lan/Ảnh");
                copy.size = QStringLiteral("1 GB");
                g.children.append(copy);
            }
            items.append(g);
        }
    }
    return items;
}

// The list in a card on the background, at the main window's least content size.
struct ListScreen {
    PastelBackground root;
    ItemListModel model;
    ItemListView* list = nullptr;

    ListScreen()
    {
        model.setItems(sample());
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(24, 24, 24, 24);
        auto* card = new Card(12);
        list = new ItemListView(&model);
        card->addFilling(list);
        column->addWidget(card);
        root.resize(980, 640);
        root.show();
        list->expand(model.indexOf(QStringLiteral("g")));
        // Ticking one of the group's three copies leaves the group partly ticked, the state the
        // group-box click case starts from.
        model.setTicked(QStringLiteral("r0"), true);
        model.setTicked(QStringLiteral("g1"), true);
        list->selectionModel()->select(model.indexOf(QStringLiteral("r2")), QItemSelectionModel::Select);
        settle();
    }
    QPoint centreOfCheck(const QString& id) const
    {
        const QModelIndex i = model.indexOf(id);
        // The box is derived from the row's current visualRect, so the click points follow the
        // real layout rather than fixed coordinates.
        return ItemListDelegate::checkRect(list->visualRect(i), i).center();
    }
};

TEST(ItemListView, RendersInBothLooksAtTheLeastWindowSize)
{
    QImage light;
    // Light is rendered first, and its image is kept so that the dark render can be compared with
    // it.
    for (const bool dark : {false, true}) {
        useLook(dark, false);
        ListScreen s;
        const QImage image =
            renderImage(&s.root, dark ? QStringLiteral("item_list_dark") : QStringLiteral("item_list_light"));
        ASSERT_FALSE(image.isNull());
        if (dark)
            EXPECT_NE(image, light);
        else
            light = image;
        // Title and subtitle fit one line's height together.
        const QFontMetrics title(KitText::font(13.5, QFont::Medium));
        const QFontMetrics sub(KitText::font(11.5));
        // The title line, 1 pixel of gap and the subtitle line must together fit in kRowHeight
        // less 6.
        EXPECT_LE(title.height() + 1 + sub.height(), ItemListDelegate::kRowHeight - 6);
        // Only what shows is laid out: rows are not widgets.
        EXPECT_TRUE(s.list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() < 10);
    }
    useLook(false, false);
}

TEST(ItemListView, ClicksTickRowsAndOpenGroups)
{
    useLook(false, false);
    ListScreen s;
    QWidget* vp = s.list->viewport();
    // All cases act on one screen in order, so each expected set is the state left by every
    // earlier case. Example: the group box turns {r0, g1} into {r0, g0, g1, g2}; the group's own
    // id never appears, and clicking its title only closes it.
    struct Case {
        const char* name;
        std::function<void()> act;
        QSet<QString> ticked;
        bool groupOpen;
    } cases[] = {
        {"the check box of a row",
         [&] { QTest::mouseClick(vp, Qt::LeftButton, {}, s.centreOfCheck("r1")); },
         {"r0", "g1", "r1"},
         true},
        {"again",
         [&] { QTest::mouseClick(vp, Qt::LeftButton, {}, s.centreOfCheck("r1")); },
         {"r0", "g1"},
         true},
        {"a disabled row's box",
         [&] { QTest::mouseClick(vp, Qt::LeftButton, {}, s.centreOfCheck("r3")); },
         {"r0", "g1"},
         true},
        {"a partly ticked group's box",
         [&] { QTest::mouseClick(vp, Qt::LeftButton, {}, s.centreOfCheck("g")); },
         {"r0", "g0", "g1", "g2"},
         true},
        {"the group's title",
         [&] {
             const QRect r = s.list->visualRect(s.model.indexOf(QStringLiteral("g")));
             QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(r.center().x(), r.center().y()));
         },
         {"r0", "g0", "g1", "g2"},
         false},
        {"Space on the current line",
         [&] {
             s.list->setCurrentIndex(s.model.indexOf(QStringLiteral("r5")));
             QTest::keyClick(s.list, Qt::Key_Space);
         },
         {"r0", "g0", "g1", "g2", "r5"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        settle();
        EXPECT_EQ(s.model.ticked(), c.ticked);
        // The group's open state is checked after every step, not only after the title click that
        // closes it.
        EXPECT_EQ(s.list->isExpanded(s.model.indexOf(QStringLiteral("g"))), c.groupOpen);
    }
}

TEST(ItemListView, AnUpdateKeepsSelectionAndOpenGroups)
{
    useLook(false, false);
    ListScreen s;
    QList<ListItem> next = sample();
    // Index 0 is the header, so removeAt(1) drops r0 and next[1] is now r1, whose size changes.
    next.removeAt(1); // r0 goes
    next[1].size = QStringLiteral("9 GB");
    s.model.setItems(next);
    settle();
    EXPECT_TRUE(s.list->isExpanded(s.model.indexOf(QStringLiteral("g"))));
    EXPECT_TRUE(s.list->selectionModel()->isSelected(s.model.indexOf(QStringLiteral("r2"))));
    // r0's tick is dropped with its row, while g1's tick survives the update.
    EXPECT_EQ(s.model.ticked(), QSet<QString>{"g1"});
}

} // namespace
