/*
 * Tests UniqueFd, an owning file descriptor, and DirNames, which lists a folder's entries through
 * a descriptor. The first test traces ownership through moves, release and close by asking fcntl
 * whether the raw number is still open. The others check listing order, hidden names, symlink
 * handling and failure on a bad descriptor.
 */
#include "foundation/dir_names.h"

#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sorting by bytes makes the expected lists independent of the order the system returns. Uppercase
// comes before lowercase, and "é", whose UTF-8 bytes lie above ASCII, comes last.
QStringList sortedNames(int fd, bool withHidden)
{
    DirNames names = DirNames::read(fd, withHidden);
    EXPECT_TRUE(names.ok());
    names.sortBytes();
    return names.toStringList();
}

TEST(UniqueFd, ClosesOnceAndMovesOwnership)
{
    TempTree t;
    const QByteArray path = QFile::encodeName(t.write(QStringLiteral("f"), "x"));
    int raw = -1;
    {
        UniqueFd a(::open(path.constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(a);
        raw = a.get();
        UniqueFd b(std::move(a));
        // The moved-from state is what is tested here.
        // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
        EXPECT_FALSE(a.valid());
        EXPECT_EQ(b.get(), raw);
        UniqueFd c;
        c = std::move(b);
        EXPECT_EQ(c.get(), raw);
        // F_GETFD fails on a closed descriptor, so anything but -1 means the number is still open.
        EXPECT_NE(::fcntl(raw, F_GETFD), -1);
    }
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1); // closed with its last owner

    UniqueFd d(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    // release hands out the number without closing it. d is left empty, and its close does nothing
    // and returns 0.
    const int kept = d.release();
    EXPECT_FALSE(d);
    EXPECT_EQ(d.close(), 0);
    EXPECT_NE(::fcntl(kept, F_GETFD), -1);
    UniqueFd e(kept);
    EXPECT_EQ(e.close(), 0);
    EXPECT_EQ(::fcntl(kept, F_GETFD), -1);
}

TEST(DirNames, ListsOneFolderInByteOrderWithoutDots)
{
    TempTree t;
    for (const char* name : {"b", "a", ".hidden", "Z", "é"})
        t.write(QString::fromUtf8(name), "1");
    t.mkdir(QStringLiteral("sub"));
    ::symlink("a", QFile::encodeName(t.path(QStringLiteral("link"))).constData());

    const UniqueFd dir = DirNames::open(t.root(), DirNames::noLinks);
    ASSERT_TRUE(dir);
    // "." and ".." never appear, and withHidden only decides whether dot-names like ".hidden" are
    // kept. The symlink is listed by its own name.
    EXPECT_EQ(sortedNames(dir.get(), true), (QStringList{".hidden", "Z", "a", "b", "link", "sub", "é"}));
    // Read twice from the same descriptor: each read starts at the beginning, the descriptor stays open.
    EXPECT_EQ(sortedNames(dir.get(), false), (QStringList{"Z", "a", "b", "link", "sub", "é"}));
    EXPECT_EQ(DirNames::list(t.path(QStringLiteral("sub")), DirNames::noLinks), QStringList());
}

TEST(DirNames, OpensLinksOnlyWhenAsked)
{
    TempTree t;
    t.write(QStringLiteral("real/x"), "1");
    ::symlink("real", QFile::encodeName(t.path(QStringLiteral("link"))).constData());
    // noLinks refuses a symlink to a folder, while followLinks opens through it. A file or a
    // missing path gives no descriptor, and list answers empty.
    EXPECT_FALSE(DirNames::open(t.path(QStringLiteral("link")), DirNames::noLinks));
    EXPECT_EQ(DirNames::list(t.path(QStringLiteral("link")), DirNames::followLinks), QStringList{"x"});
    EXPECT_FALSE(DirNames::open(t.path(QStringLiteral("real/x")), DirNames::followLinks)); // not a folder
    EXPECT_TRUE(DirNames::list(t.path(QStringLiteral("missing")), DirNames::followLinks).isEmpty());
}

TEST(DirNames, ABadDescriptorGivesAnError)
{
    const DirNames names = DirNames::read(-1);
    EXPECT_FALSE(names.ok());
    EXPECT_TRUE(names.empty());
}

} // namespace
