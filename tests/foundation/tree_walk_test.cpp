#include "file_helpers.h"
#include "foundation/tree_walk.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

namespace {

} // namespace

TEST(TreeWalk, VisitsDepthFirstInNameOrderWithoutFollowingLinks)
{
    TempTree t;
    t.write(QStringLiteral("b/z"), "z");
    t.write(QStringLiteral("b/a"), "a");
    t.write(QStringLiteral("a"), "a");
    t.write(QStringLiteral(".hidden/x"), "x");
    t.write(QStringLiteral("c/d/e"), "e");
    ASSERT_TRUE(makeLink(t.path(QStringLiteral("c")), t.path(QStringLiteral("b/link"))));

    QStringList seen;
    ASSERT_TRUE(walkTree(t.root(), [&](const TreeEntry& e) {
        seen.append(e.path().mid(t.root().size() + 1) + QString::fromUtf8(e.isLink()  ? "@"
                                                                          : e.isDir() ? "/"
                                                                                      : ""));
        return QByteArray(e.name) == "c" ? TreeStep::skip : TreeStep::enter;
    }));
    EXPECT_EQ(seen, QStringList({QStringLiteral(".hidden/"), QStringLiteral(".hidden/x"), QStringLiteral("a"),
                                 QStringLiteral("b/"), QStringLiteral("b/a"), QStringLiteral("b/link@"),
                                 QStringLiteral("b/z"), QStringLiteral("c/")}));

    int visits = 0;
    walkTree(t.root(), [&](const TreeEntry&) { return ++visits == 2 ? TreeStep::stop : TreeStep::enter; });
    EXPECT_EQ(visits, 2);

    EXPECT_FALSE(
        walkTree(t.path(QStringLiteral("missing")), [](const TreeEntry&) { return TreeStep::enter; }));
    EXPECT_FALSE(
        walkTree(t.path(QStringLiteral("b/link")), [](const TreeEntry&) { return TreeStep::enter; }));
}

TEST(TreeWalk, ReportsUnreadableFoldersAndGoesOn)
{
    TempTree t;
    t.write(QStringLiteral("locked/secret"), "s");
    t.write(QStringLiteral("open/file"), "f");
    QStringList files;
    QStringList denied;
    ASSERT_EQ(chmod(fsName(t.path(QStringLiteral("locked"))).constData(), 0), 0);
    withoutAccessOverride([&] {
        walkTree(
            t.root(),
            [&](const TreeEntry& e) {
                if (e.isFile())
                    files.append(QString::fromUtf8(e.name));
                return TreeStep::enter;
            },
            [&](const QString& p) { denied.append(p); });
    });
    EXPECT_EQ(files, QStringList{QStringLiteral("file")});
    EXPECT_EQ(denied, QStringList{t.path(QStringLiteral("locked"))});
}

TEST(TreeWalk, FolderEntriesAndHardLinks)
{
    TempTree t;
    const QString one = t.write(QStringLiteral("d/one"), "1");
    t.write(QStringLiteral("d/.dot"), "2");
    t.mkdir(QStringLiteral("d/Sub"));
    ASSERT_EQ(link(fsName(one).constData(), fsName(t.path(QStringLiteral("d/two"))).constData()), 0);
    ASSERT_TRUE(makeLink(t.path(QStringLiteral("d")), t.path(QStringLiteral("dl"))));

    EXPECT_EQ(folderEntries(t.path(QStringLiteral("d")), false),
              QStringList({QStringLiteral("Sub"), QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(folderEntries(t.path(QStringLiteral("d")), true).first(), QStringLiteral(".dot"));
    EXPECT_TRUE(folderEntries(t.path(QStringLiteral("dl")), true).isEmpty());
    EXPECT_TRUE(folderEntries(one, true).isEmpty());

    SeenFiles seen;
    int firsts = 0;
    walkTree(t.root(), [&](const TreeEntry& e) {
        if (e.isFile() && seen.first(e.st))
            ++firsts;
        return TreeStep::enter;
    });
    EXPECT_EQ(firsts, 2); // .dot, and one of the two links
}
