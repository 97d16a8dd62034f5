/*
 * Walks a FolderPath deeper than the number of descriptors it holds, so upper folders must be
 * closed on the way down. It then checks that up() reopens the parent through "..". It also checks
 * that up() refuses once the tree was moved and ".." no longer leads back to the folder it came
 * from.
 */
#include "file_helpers.h"
#include "foundation/folder_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

int openDir(int at, const char* name)
{
    return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

ino_t inodeOfFd(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(FolderPath, ComesBackUpOnlyToTheSameFolders)
{
    TempTree t;
    const QString top = t.mkdir(QStringLiteral("top"));
    // Two levels past kHeldLevels, so at least one folder above the bottom has had its descriptor
    // dropped.
    const std::size_t levels = FolderPath::kHeldLevels + 2;
    ASSERT_TRUE(makeDeepTree(top, static_cast<int>(levels)));
    FolderPath path(openDir(AT_FDCWD, fsName(top).constData()));
    ASSERT_TRUE(path.ok());
    QString here = top;
    for (std::size_t i = 1; i < levels; ++i) {
        ASSERT_TRUE(path.down(openDir(path.fd(), "d")));
        here += QStringLiteral("/d");
    }
    EXPECT_EQ(path.depth(), levels);
    // down with a failed open (-1) is refused.
    EXPECT_FALSE(path.down(-1));

    // Deep down, the folder above was closed; it is found again through "..".
    ASSERT_TRUE(path.up());
    // Compares inodes because the reopened parent has a new descriptor number; the same inode
    // means the same folder.
    EXPECT_EQ(inodeOfFd(path.fd()), inodeOf(here.section(u'/', 0, -2)));
    ASSERT_TRUE(path.down(openDir(path.fd(), "d")));

    // Moved meanwhile: ".." leads elsewhere now, and the walk must stop.
    ASSERT_EQ(::rename(fsName(here).constData(), fsName(top + QStringLiteral("/moved")).constData()), 0);
    EXPECT_FALSE(path.up());
}
