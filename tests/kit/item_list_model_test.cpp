/*
 * Tests ItemListModel, which takes whole lists through setItems and turns each new list into
 * inserts, removes, moves and data changes keyed by id, keeps tick state across rows and groups,
 * and keeps persistent indexes pointing at the same ids. The helpers build rows, groups and
 * headers from bare ids, read the ids back at one level, and spy on the model's change signals.
 * Each model is watched by QAbstractItemModelTester in fatal mode, so any breach of the item-model
 * contract during an update fails the test at once.
 */
#include "kit/item_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds a plain row whose title is "Title " plus the id, so tests can check titles; size stays
// empty unless a test gives one.
ListItem row(const QString& id, const QString& size = {})
{
    ListItem r;
    r.id = id;
    r.title = QStringLiteral("Title ") + id;
    r.size = size;
    return r;
}

// Unlike row, the group's title is its bare id; its children are plain rows with their own
// generated titles.
ListItem group(const QString& id, const QStringList& children)
{
    ListItem g;
    g.kind = ListItem::Kind::group;
    g.id = id;
    g.title = id;
    for (const QString& c : children)
        g.children.append(row(c));
    return g;
}

// An id starting with '#' becomes a header whose title drops the '#', so "#s" gives header("#s",
// "s"); every other id becomes a row.
QList<ListItem> rows(const QStringList& ids)
{
    QList<ListItem> out;
    for (const QString& id : ids)
        out.append(id.startsWith(u'#') ? ListItem::header(id, id.mid(1)) : row(id));
    return out;
}

// Reads IdRole from column 0 of each row under parent; the default invalid parent means the top
// level.
QStringList idsAt(const ItemListModel& m, const QModelIndex& parent = {})
{
    QStringList ids;
    for (int r = 0; r < m.rowCount(parent); ++r)
        ids.append(m.index(r, 0, parent).data(ItemListModel::IdRole).toString());
    return ids;
}

// The model's signals during one change.
struct Spies {
    // Connects all spies at construction, so only signals from calls made afterwards are counted.
    explicit Spies(ItemListModel& m)
        : inserted(&m, &QAbstractItemModel::rowsInserted), removed(&m, &QAbstractItemModel::rowsRemoved),
          changed(&m, &QAbstractItemModel::dataChanged), reset(&m, &QAbstractItemModel::modelReset),
          layout(&m, &QAbstractItemModel::layoutChanged)
    {
    }
    QSignalSpy inserted, removed, changed, reset, layout;
};

TEST(ItemListModel, UpdatesInPlaceByTable)
{
    // Counts are signal emissions, not rows: a e b c d e to a d removes b,c as one run and e as
    // another, giving 2; #s a b c to #s x b y removes a and c and inserts x and y, giving 2 and 2.
    struct Case {
        const char* name;
        QStringList before, after;
        int inserted, removed, layout;
    } cases[] = {
        {"same", {"a", "b", "c"}, {"a", "b", "c"}, 0, 0, 0},
        {"appended", {"a", "b"}, {"a", "b", "c", "d"}, 1, 0, 0},
        {"removed in two runs", {"a", "b", "c", "d", "e"}, {"a", "d"}, 0, 2, 0},
        {"inserted in between", {"a", "d"}, {"a", "b", "c", "d", "e"}, 2, 0, 0},
        {"removed and inserted", {"#s", "a", "b", "c"}, {"#s", "x", "b", "y"}, 2, 2, 0},
        {"reordered", {"a", "b", "c"}, {"c", "a", "b"}, 0, 0, 1},
        {"reordered with a new one", {"a", "b", "c"}, {"c", "n", "b"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        m.setItems(rows(c.before));
        // keptB is taken before the update; when b is absent from the first list it is invalid and
        // the persistence check below is skipped.
        const QModelIndex keptB = m.indexOf(QStringLiteral("b"));
        const QPersistentModelIndex persistentB(keptB);
        // Spies start after the first fill, so its signals do not count toward the expected
        // numbers.
        Spies s(m);
        m.setItems(rows(c.after));
        EXPECT_EQ(idsAt(m), c.after);
        EXPECT_EQ(s.inserted.size(), c.inserted);
        EXPECT_EQ(s.removed.size(), c.removed);
        EXPECT_EQ(s.layout.size(), c.layout);
        // No case may fall back to a full reset, even the reorders.
        EXPECT_EQ(s.reset.size(), 0);
        // A line that stays is still found where its persistent index points.
        if (c.after.contains(QStringLiteral("b")) && keptB.isValid()) {
            EXPECT_EQ(persistentB.data(ItemListModel::IdRole).toString(), QStringLiteral("b"));
        }
    }
}

TEST(ItemListModel, ChangedDataIsAnnouncedForThatLineOnly)
{
    ItemListModel m;
    m.setItems({row("a", "1 MB"), row("b", "2 MB"), row("c", "3 MB")});
    Spies s(m);
    // Only b's size differs, so exactly one dataChanged is expected, starting at row 1.
    m.setItems({row("a", "1 MB"), row("b", "5 MB"), row("c", "3 MB")});
    ASSERT_EQ(s.changed.size(), 1);
    EXPECT_EQ(s.changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(m.index(1, 0).data(ItemListModel::SizeRole).toString(), QStringLiteral("5 MB"));
}

TEST(ItemListModel, TicksFollowRowsAndGroups)
{
    ItemListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ListItem disabled = row(QStringLiteral("off"));
    disabled.enabled = false;
    ListItem fixed = row(QStringLiteral("fixed"));
    fixed.checkable = false;
    m.setItems({ListItem::header(QStringLiteral("h"), QStringLiteral("Head")), row("a"),
                group("g", {"g1", "g2", "g3"}), disabled, fixed});
    // The spy starts after the fill, so any ticks set by setItems itself are not counted.
    QSignalSpy ticked(&m, &ItemListModel::tickedChanged);
    const QModelIndex g = m.indexOf(QStringLiteral("g"));

    struct Step {
        const char* name;
        std::function<void()> act;
        QSet<QString> expected;
        Qt::CheckState group;
        const char* row = ""; // what the notice names: the one row ticked, else nothing
    } steps[] = {
        {"one child", [&] { m.setTicked(QStringLiteral("g2"), true); }, {"g2"}, Qt::PartiallyChecked, "g2"},
        {"the group", [&] { m.setTicked(QStringLiteral("g"), true); }, {"g1", "g2", "g3"}, Qt::Checked},
        {"a header, disabled and fixed rows take no tick",
         [&] {
             m.setTicked(QStringLiteral("h"), true);
             m.setTicked(QStringLiteral("off"), true);
             m.setTicked(QStringLiteral("fixed"), true);
         },
         {"g1", "g2", "g3"},
         Qt::Checked},
        {"all", [&] { m.tickAll(true); }, {"a", "g1", "g2", "g3"}, Qt::Checked},
        {"through setData",
         [&] { m.setData(m.indexOf(QStringLiteral("g1")), Qt::Unchecked, Qt::CheckStateRole); },
         {"a", "g2", "g3"},
         Qt::PartiallyChecked,
         "g1"},
        {"a set, with unknown ids dropped",
         [&] {
             // Setting a set replaces the whole tick set: the earlier a, g2 and g3 become just a,
             // while the unknown zz and the header h are ignored.
             m.setTicked(QSet<QString>{"a", "zz", "h"});
         },
         {"a"},
         Qt::Unchecked},
        {"none", [&] { m.tickAll(false); }, {}, Qt::Unchecked},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // A step that changes nothing emits nothing, so the last notice can only be checked when
        // one has been seen.
        if (!ticked.isEmpty()) {
            EXPECT_EQ(ticked.last().value(0).toString(), QString::fromUtf8(step.row));
        }
        EXPECT_EQ(m.ticked(), step.expected);
        // The group's state is read both through tickState and through CheckStateRole, so the two
        // must agree after every step.
        EXPECT_EQ(m.tickState(g), step.group);
        EXPECT_EQ(g.data(Qt::CheckStateRole).toInt(), int(step.group));
    }
    EXPECT_EQ(ticked.size(), 7 - 1); // the refused ticks changed nothing
    // Row 0 is the header: it has no check state and cannot be selected.
    EXPECT_FALSE(m.index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsSelectable);
    // Only rows that can take a tick are listed, in model order; the header, the group row itself,
    // the disabled row and the fixed row are left out.
    EXPECT_EQ(m.tickableIds(), (QStringList{"a", "g1", "g2", "g3"}));
}

TEST(ItemListModel, TicksSurviveUpdatesAndLeaveWithTheirRows)
{
    ItemListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setItems({row("a"), group("g", {"g1", "g2"}), row("b")});
    m.tickAll(true);
    QSignalSpy ticked(&m, &ItemListModel::tickedChanged);
    // g2 and b vanish, a new row comes, g gets a new child: the ticks of what stayed are kept.
    m.setItems({row("a"), group("g", {"g1", "g9"}), row("c")});
    EXPECT_EQ(m.ticked(), (QSet<QString>{"a", "g1"}));
    // The whole update, with two ticks lost, is announced by a single tickedChanged.
    EXPECT_EQ(ticked.size(), 1);
    EXPECT_EQ(idsAt(m, m.indexOf(QStringLiteral("g"))), (QStringList{"g1", "g9"}));
    // g1 keeps its tick and the new g9 arrives unticked, so g is partly checked.
    EXPECT_EQ(m.tickState(m.indexOf(QStringLiteral("g"))), Qt::PartiallyChecked);
    // A row that becomes disabled loses its tick.
    ListItem a = row("a");
    a.enabled = false;
    m.setItems({a, group("g", {"g1", "g9"}), row("c")});
    EXPECT_EQ(m.ticked(), QSet<QString>{"g1"});

    // New rows bring their own tick (a preselection); rows that stay keep the user's.
    ListItem fresh = row("n");
    fresh.ticked = true;
    ListItem stays = row("c");
    stays.ticked = true;
    ListItem g1 = row("g1");
    ListItem g = group("g", {});
    g.children = {g1, row("g9")};
    // c already exists, so its ticked flag is ignored and the user's state (unticked) stays; n is
    // new, so its preselected tick is taken; g1 keeps the tick it had.
    m.setItems({a, g, stays, fresh});
    EXPECT_EQ(m.ticked(), (QSet<QString>{"g1", "n"}));
    EXPECT_EQ(m.tickedCount(), 2);
    EXPECT_TRUE(m.isTicked(QStringLiteral("n")));
    EXPECT_FALSE(m.isTicked(QStringLiteral("c")));
}

TEST(ItemListModel, GroupsKeepTheirRowsWhenTheyMove)
{
    ItemListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setItems({group("g", {"g1", "g2"}), group("h", {"h1"})});
    const QPersistentModelIndex g2(m.indexOf(QStringLiteral("g2")));
    // Swapping the two groups must move g together with its children, so the persistent index to
    // g2 stays valid and keeps g as its parent.
    m.setItems({group("h", {"h1"}), group("g", {"g1", "g2"})});
    EXPECT_EQ(idsAt(m), (QStringList{"h", "g"}));
    ASSERT_TRUE(g2.isValid());
    EXPECT_EQ(g2.data(ItemListModel::IdRole).toString(), QStringLiteral("g2"));
    EXPECT_EQ(g2.parent().data(ItemListModel::IdRole).toString(), QStringLiteral("g"));
    // find also reaches children of groups and returns a pointer to the stored item.
    EXPECT_EQ(m.find(QStringLiteral("h1"))->title, QStringLiteral("Title h1"));
}

TEST(ItemListModel, EmptyingAndRefillingResets)
{
    ItemListModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Spies s(m);
    m.setItems(rows({"a", "b"}));
    m.setItems({});
    m.setItems({});
    // The count covers all three calls, the first fill included, and must be exactly two.
    EXPECT_EQ(s.reset.size(), 2);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.find(QStringLiteral("a")), nullptr);
}

} // namespace
