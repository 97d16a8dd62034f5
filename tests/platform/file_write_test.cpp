#include "platform/file_write.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(FileWrite, NewFileNeverReplacesAndLeavesNoTemporary)
{
    TempTree t;
    const QString target = t.path(QStringLiteral("out.png"));
    EXPECT_TRUE(FileWrite::writeNew(target, "first"));
    // A failure says why, in the system's words.
    EXPECT_EQ(FileWrite::writeNew(target, "second").error, WriteResult::failed(EEXIST).error);
    EXPECT_EQ(readAll(target), "first");
    EXPECT_EQ(entries(t.root()), QStringList{QStringLiteral("out.png")});
}

TEST(FileWrite, ReplacingIsAtomicAndFailsCleanly)
{
    TempTree t;
    const QString target = t.write(QStringLiteral("a.pdf"), "old");
    EXPECT_TRUE(FileWrite::writeReplacing(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    const WriteResult replacing = FileWrite::writeReplacing(t.path(QStringLiteral("missing/b.pdf")), "x");
    EXPECT_FALSE(replacing);
    EXPECT_FALSE(replacing.error.isEmpty());
    EXPECT_EQ(replacing.code, ENOENT); // the error number comes with it, to be told in our words
    EXPECT_EQ(FileWrite::writeNew(t.path(QStringLiteral("missing/b.pdf")), "x").error,
              WriteResult::failed(ENOENT).error);
    EXPECT_EQ(FileWrite::writeNew(t.path(QStringLiteral("missing/b.pdf")), "x").code, ENOENT);
    EXPECT_EQ(entries(t.root()), QStringList{QStringLiteral("a.pdf")});
}

TEST(FileWrite, FilesFollowTheUmask)
{
    // Files written for the user to share get the mode every other program gives them.
    TempTree t;
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        const mode_t old = ::umask(mask);
        const QString fresh = t.path(QStringLiteral("new-%1.png").arg(mask));
        const QString replaced = t.path(QStringLiteral("replaced-%1.pdf").arg(mask));
        const bool wroteNew = FileWrite::writeNew(fresh, "png").ok();
        const bool wroteReplacing = FileWrite::writeReplacing(replaced, "pdf").ok();
        ::umask(old);
        ASSERT_TRUE(wroteNew && wroteReplacing);
        for (const QString& path : {fresh, replaced}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << path.toStdString();
        }
    }
}
