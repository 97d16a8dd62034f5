#include "foundation/path_tools.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

TEST(PathTools, NormalisedPath)
{
    EXPECT_EQ(npath(QStringLiteral("/Users/a/./b//c")), QStringLiteral("/Users/a/b/c"));
    EXPECT_EQ(npath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(npath(QStringLiteral("/a/../b/")), QStringLiteral("/a/../b"));
}

TEST(PathTools, IsInside)
{
    const QString root = QStringLiteral("/Users/a/Library/Caches");
    struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"/Users/a/Library/Caches/x", true},
        {"/Users/a/Library/Caches/x/y/z", true},
        {"/Users/a/Library/Caches", false},
        {"/Users/a/Library/Caches/", false},
        {"/Users/a/Library/Caches/../../Documents/x", false},
        {"/Users/a/Library/CachesOld/x", false},
        {"/Users/a/Library//Caches/./x", false},
        {"/Users/a/Library", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isInside(QString::fromUtf8(c.path), root), c.inside) << c.path;
    EXPECT_TRUE(isInside(QStringLiteral("/x"), QStringLiteral("/")));
}

TEST(PathTools, TreeSizeCountsAllocatedBytes)
{
    TempTree t;
    struct stat st {};
    const QString one = t.write(QStringLiteral("dir/one"), "x");
    ASSERT_EQ(stat(QFile::encodeName(one).constData(), &st), 0);
    const std::int64_t block = static_cast<std::int64_t>(st.st_blocks) * 512;
    ASSERT_GT(block, 0);

    EXPECT_EQ(treeSize(t.path(QStringLiteral("dir"))), block);
    EXPECT_EQ(treeSize(one), block);
    EXPECT_EQ(treeSize(t.mkdir(QStringLiteral("empty"))), 0);
    EXPECT_EQ(treeSize(t.path(QStringLiteral("missing"))), 0);

    // A link to the folder counts nothing; a hard link counts once; nested folders are walked.
    const QString link = t.path(QStringLiteral("link"));
    ASSERT_EQ(symlink(QFile::encodeName(t.path(QStringLiteral("dir"))).constData(),
                      QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(treeSize(link), 0);
    t.write(QStringLiteral("dir/sub/deeper/two"), "y");
    ASSERT_EQ(::link(QFile::encodeName(one).constData(),
                     QFile::encodeName(t.path(QStringLiteral("dir/sub/hard"))).constData()), 0);
    EXPECT_EQ(treeSize(t.path(QStringLiteral("dir"))), 2 * block);
}

TEST(PathTools, TreeSizeOfSparseFileIsAllocated)
{
    TempTree t;
    const QString sparse = t.path(QStringLiteral("sparse"));
    QFile f(sparse);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(100 * 1024 * 1024));
    f.close();
    EXPECT_LT(treeSize(sparse), 1024 * 1024);
}

TEST(PathTools, NoLastUsedDate) { EXPECT_FALSE(lastUsedDate(QStringLiteral("/bin/sh")).has_value()); }
