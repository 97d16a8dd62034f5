/*
 * Tests the path helpers. npath normalises a path as text, and isInside tests strict containment.
 * treeSize and treeStats walk a folder for allocated bytes, the newest date below it and an
 * unreadable flag. shownName makes names safe to display, and lastUsedDate is checked as well.
 * Helpers such as TempTree, setModified, FewDescriptors and BindMount build the trees and the
 * conditions being checked.
 */
#include "file_helpers.h"
#include "foundation/path_tools.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

TEST(PathTools, NormalisedPath)
{
    // npath removes "." segments, repeated slashes and a trailing slash, and adds a leading slash
    // to relative paths. It does not resolve "..". An empty path becomes "/".
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/a/./b//c", "/Users/a/b/c"},
        {"/", "/"},
        {"/a/../b/", "/a/../b"},
        {"/a/b", "/a/b"},
        {"/a/.b/c.", "/a/.b/c."},
        {"", "/"},
        {"//", "/"},
        {"/.", "/"},
        {"/a/.", "/a"},
        {"//a", "/a"},
        {"a/b", "/a/b"},
        {"./a", "/a"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(npath(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(PathTools, IsInside)
{
    const char* caches = "/Users/a/Library/Caches";
    // Containment is strict: the root itself is not inside, and neither is a sibling sharing its
    // prefix such as CachesOld. A path with "..", "//" or "/./" is not inside even when it would
    // be after normalising. A trailing slash on the root is accepted.
    struct {
        const char* path;
        const char* root;
        bool inside;
    } cases[] = {
        {"/Users/a/Library/Caches/x", caches, true},
        {"/Users/a/Library/Caches/x/y/z", caches, true},
        {"/Users/a/Library/Caches", caches, false},
        {"/Users/a/Library/Caches/", caches, false},
        {"/Users/a/Library/Caches/../../Documents/x", caches, false},
        {"/Users/a/Library/CachesOld/x", caches, false},
        {"/Users/a/Library//Caches/./x", caches, false},
        {"/Users/a/Library", caches, false},
        {"/Users/a/x", "/Users/a/", true},
        // Nothing lies inside "/": a home of "/" allows nothing.
        {"/x", "/", false},
        {"/home/a/Videos/big.mkv", "/", false},
        {"/x", "//", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInside(QString::fromUtf8(c.path), QString::fromUtf8(c.root)), c.inside)
            << c.path << " in " << c.root;
}

TEST(PathTools, TreeSizeCountsAllocatedBytes)
{
    TempTree t;
    struct stat st {};
    const QString one = t.write(QStringLiteral("dir/one"), "x");
    ASSERT_EQ(stat(QFile::encodeName(one).constData(), &st), 0);
    // The expected size comes from st_blocks times 512, so the test holds whatever block size the
    // file system uses.
    const std::int64_t block = static_cast<std::int64_t>(st.st_blocks) * 512;
    ASSERT_GT(block, 0);

    EXPECT_EQ(treeSize(t.path(QStringLiteral("dir"))), block);
    EXPECT_EQ(treeSize(one), block);
    // Both an empty folder and a missing path count zero.
    EXPECT_EQ(treeSize(t.mkdir(QStringLiteral("empty"))), 0);
    EXPECT_EQ(treeSize(t.path(QStringLiteral("missing"))), 0);

    // A link to the folder counts nothing; a hard link counts once; nested folders are walked.
    const QString link = t.path(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(t.path(QStringLiteral("dir"))).constData(),
                      QFile::encodeName(link).constData()),
              0);
    // The symbolic link is not followed, so the folder it points to adds nothing.
    EXPECT_EQ(treeSize(link), 0);
    t.write(QStringLiteral("dir/sub/deeper/two"), "y");
    ASSERT_EQ(::link(QFile::encodeName(one).constData(),
                     QFile::encodeName(t.path(QStringLiteral("dir/sub/hard"))).constData()),
              0);
    // two adds one block and the hard link to one adds nothing: 2 × block.
    EXPECT_EQ(treeSize(t.path(QStringLiteral("dir"))), 2 * block);
}

TEST(PathTools, TreeSizeOfSparseFileIsAllocated)
{
    TempTree t;
    const QString sparse = t.path(QStringLiteral("sparse"));
    QFile f(sparse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is 100 MiB long but nothing is written to it, so almost none of it is allocated.
    ASSERT_TRUE(f.resize(qint64{100} * 1024 * 1024));
    f.close();
    EXPECT_LT(treeSize(sparse), 1024 * 1024);
}

TEST(PathTools, TreeStatsNewestDateAndUnreadableParts)
{
    TempTree t;
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC);
    const QDateTime later = old.addDays(30);
    const QString a = t.write(QStringLiteral("top/a"), "a");
    const QString deep = t.write(QStringLiteral("top/sub/deep"), "b");
    ASSERT_TRUE(setModified(a, old));
    ASSERT_TRUE(setModified(deep, later));
    ASSERT_TRUE(setModified(t.path(QStringLiteral("top/sub")), old));
    ASSERT_TRUE(setModified(t.path(QStringLiteral("top")), later.addDays(5)));

    // The top folder's own date is not part of what lies below it.
    TreeStats s = treeStats(t.path(QStringLiteral("top")));
    // newest is later, the date of top/sub/deep, which is newer than a and top/sub.
    EXPECT_EQ(s.newest, later);
    EXPECT_FALSE(s.unreadable);
    // An empty folder has no newest date, and a missing one is marked unreadable.
    EXPECT_FALSE(treeStats(t.mkdir(QStringLiteral("empty"))).newest.has_value());
    EXPECT_TRUE(treeStats(t.path(QStringLiteral("missing"))).unreadable);

    // A folder below that cannot be listed marks the walk, and the readable bytes still count.
    const QString locked = t.mkdir(QStringLiteral("top/locked"));
    t.write(QStringLiteral("top/locked/hidden"), QByteArray(10000, 'x'));
    ASSERT_EQ(chmod(fsName(locked).constData(), 0), 0);
    withoutAccessOverride([&] { s = treeStats(t.path(QStringLiteral("top"))); });
    // Permissions are restored so that the tree can be removed afterwards.
    chmod(fsName(locked).constData(), 0755);
    EXPECT_TRUE(s.unreadable);
    // The 10000 bytes in the locked folder are left out, and folders add no bytes of their own.
    EXPECT_EQ(s.bytes, treeSize(a) + treeSize(deep));
}

TEST(PathTools, TreeStatsPassesOverEntriesItCannotStat)
{
    // A folder that can be listed but not searched: its entries are named but give no sizes. They
    // are passed over without marking the walk, wherever they fall in the listing.
    TempTree t;
    t.write(QStringLiteral("top/listed-only/f"), "x");
    const QString listedOnly = t.path(QStringLiteral("top/listed-only"));
    ASSERT_EQ(chmod(fsName(listedOnly).constData(), 0444), 0);
    TreeStats s;
    withoutAccessOverride([&] { s = treeStats(t.path(QStringLiteral("top"))); });
    chmod(fsName(listedOnly).constData(), 0755);
    EXPECT_FALSE(s.unreadable);
    EXPECT_EQ(s.bytes, 0);
}

TEST(PathTools, TreeStatsOfADeepTreeNeedsFewDescriptors)
{
    TempTree t;
    const QString top = t.mkdir(QStringLiteral("deep"));
    // The walk must not hold one open descriptor per level, or it would run out at 128.
    constexpr int kDepth = 400; // far more than the descriptors allowed below
    ASSERT_TRUE(makeDeepTree(top, kDepth));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QString bottom = top;
    for (int i = 0; i < kDepth; ++i)
        bottom += QStringLiteral("/d");
    QFile deepest(bottom + QStringLiteral("/data"));
    ASSERT_TRUE(deepest.open(QIODevice::WriteOnly));
    deepest.write(QByteArray(10000, 'x'));
    deepest.close();
    ASSERT_TRUE(setModified(bottom, when));
    TreeStats s;
    {
        FewDescriptors few(128);
        ASSERT_TRUE(few.ok());
        s = treeStats(top);
    }
    EXPECT_FALSE(s.unreadable);
    // The file at the bottom is counted, and the deepest folder's date is seen.
    EXPECT_EQ(s.bytes, treeSize(deepest.fileName()));
    ASSERT_TRUE(s.newest.has_value());
    // GE rather than EQ, because the data file written now is newer than the date set on its
    // folder.
    EXPECT_GE(*s.newest, when);
    QDir(top).removeRecursively();
}

TEST(PathTools, TreeStatsStaysOnItsMount)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "bind mounts need root";
    TempTree t;
    t.write(QStringLiteral("elsewhere/big"), QByteArray(100000, 'x'));
    const QString inner = t.mkdir(QStringLiteral("cache/inner"));
    t.write(QStringLiteral("cache/own"), "x");
    BindMount mount(t.path(QStringLiteral("elsewhere")), inner);
    if (!mount.ok())
        GTEST_SKIP() << "mounting is not allowed here";
    // A mount of the folder itself inside it would loop forever if the walk crossed it.
    BindMount loop(t.path(QStringLiteral("cache")), t.mkdir(QStringLiteral("cache/loop")));
    // Only own is counted. The bound elsewhere folder inside inner is not counted, and the loop
    // mount is not entered.
    EXPECT_EQ(treeSize(t.path(QStringLiteral("cache"))), treeSize(t.path(QStringLiteral("cache/own"))));
}

TEST(PathTools, ShownNameNeutralisesLineBreaksAndDirectionMarks)
{
    // Line breaks, tabs and the U+202E direction mark each become U+FFFD; markup and accented
    // letters are kept.
    EXPECT_EQ(shownName(QStringLiteral("a\nb\tc")), QStringLiteral("a\uFFFDb\uFFFDc"));
    EXPECT_EQ(shownName(QStringLiteral("x\u202Egpj.exe")), QStringLiteral("x\uFFFDgpj.exe"));
    EXPECT_EQ(shownName(QStringLiteral("Ảnh <b>đẹp</b>.png")), QStringLiteral("Ảnh <b>đẹp</b>.png"));
}

TEST(PathTools, NoLastUsedDate)
{
    // No date comes back even for a file that exists.
    EXPECT_FALSE(lastUsedDate(QStringLiteral("/bin/sh")).has_value());
}
