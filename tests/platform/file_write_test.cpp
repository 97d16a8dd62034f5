/*
 * Checks the file-writing helpers against a real temporary folder: writeNew must never overwrite,
 * writeReplacing must swap in whole contents or leave the old ones, and makeFolders must report
 * why it stopped. Each failure is compared with WriteResult::failed built from the expected errno,
 * so the message and the code are checked together. After the writes, the folder listing shows
 * whether anything extra was left beside the target. The mode tests set the process umask around
 * each write and expect new and replaced files to get 0666 less the mask.
 */
#include "platform/file_write.h"

#include "file_helpers.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Hidden entries are listed too, and . and .. are left out, so a leftover dot-named file would
// make the listing differ from the expected names.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(FileWrite, NewFileNeverReplacesAndLeavesNoTemporary)
{
    TempTree t;
    const QString target = t.path(QStringLiteral("out.png"));
    // WriteResult is tested as a bool, true on success, so EXPECT_TRUE checks the whole result.
    EXPECT_TRUE(FileWrite::writeNew(target, "first"));
    // A failure says why, in the system's words.
    EXPECT_EQ(FileWrite::writeNew(target, "second").error, WriteResult::failed(EEXIST).error);
    // The refused second write must leave the first contents and add no second name to the folder.
    EXPECT_EQ(readAll(target), "first");
    EXPECT_EQ(entries(t.root()), QStringList{QStringLiteral("out.png")});
}

TEST(FileWrite, ReplacingIsAtomicAndFailsCleanly)
{
    TempTree t;
    const QString target = t.write(QStringLiteral("a.pdf"), "old");
    EXPECT_TRUE(FileWrite::writeReplacing(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    // The folder missing does not exist, so this write must fail, and the listing at the end shows
    // it did not create the folder either.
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
    // Two masks show that the mode follows the umask rather than a fixed value: 022 gives 0644 and
    // 077 gives 0600, for both the new and the replaced file.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        const mode_t old = ::umask(mask);
        const QString fresh = t.path(QStringLiteral("new-%1.png").arg(mask));
        const QString replaced = t.path(QStringLiteral("replaced-%1.pdf").arg(mask));
        const bool wroteNew = FileWrite::writeNew(fresh, "png").ok();
        const bool wroteReplacing = FileWrite::writeReplacing(replaced, "pdf").ok();
        ::umask(old);
        // The umask is restored just above, before this ASSERT can return early, so a failed write
        // cannot leave the rest of the test process with a changed mask.
        ASSERT_TRUE(wroteNew && wroteReplacing);
        for (const QString& path : {fresh, replaced}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            // Only the permission bits are compared; the file-type bits of st_mode are masked off.
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << path.toStdString();
        }
    }
}

TEST(FileWrite, ReplacingKeepsTheLinkAndTheModeOfTheFile)
{
    TempTree t;
    const QString real = t.write(QStringLiteral("real.json"), "old");
    // 0640 is what neither test umask would give, so finding it after the write shows the mode was
    // kept from the existing file.
    ASSERT_EQ(::chmod(fsName(real).constData(), 0640), 0);
    const QString link = t.path(QStringLiteral("link.json"));
    // The link's target is the bare name real.json; the checks below need the link to stay a link
    // to real and the new bytes to land in real.json.
    ASSERT_TRUE(makeLink(QStringLiteral("real.json"), link));
    ASSERT_TRUE(FileWrite::writeReplacing(link, "new"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(readAll(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(fsName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileWrite, AFullDiskLeavesTheOldFileAndSaysSo)
{
    TempTree t;
    // SmallDisk mounts a small file system in the disk folder; where that is not allowed ok() is
    // false and the test skips rather than fails.
    const SmallDisk disk(t.mkdir(QStringLiteral("disk")));
    if (!disk.ok())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    const QString old = disk.path(QStringLiteral("kept.json"));
    ASSERT_TRUE(FileWrite::writeNew(old, "what was saved before"));
    // After fill() no space is left, so every write in the loop must fail with ENOSPC.
    ASSERT_TRUE(disk.fill());
    // Small contents fit in a write buffer and fail only when flushed; large ones fail at once.
    for (const qsizetype size : {qsizetype(100), qsizetype(4304), qsizetype(200 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes(size, 'x');
        EXPECT_EQ(FileWrite::writeReplacing(old, bytes).error, WriteResult::failed(ENOSPC).error);
        EXPECT_EQ(readAll(old), "what was saved before");
        EXPECT_EQ(FileWrite::writeNew(disk.path(QStringLiteral("new.png")), bytes).error,
                  WriteResult::failed(ENOSPC).error);
        // Only the filler and the earlier file remain, so neither failed write leaves a partial
        // file behind.
        EXPECT_EQ(entries(disk.path(QString())),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("kept.json")}));
    }
}

TEST(FileWrite, MakingFoldersSaysWhyItCouldNot)
{
    struct Case {
        const char* folder;
        int code; // 0: made, or there already
    };
    // The cases run in order on one tree: the first case makes one/two, so the second finds it
    // there, and file is written as a plain file before the loop.
    const Case cases[] = {
        {"one/two/three", 0},
        {"one/two", 0},           // there already
        {"file/inside", ENOTDIR}, // a file where a folder should be
        {"file", ENOTDIR},
    };
    TempTree t;
    t.write(QStringLiteral("file"), "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = t.path(QString::fromLatin1(c.folder));
        const WriteResult made = FileWrite::makeFolders(folder);
        EXPECT_EQ(made.code, c.code);
        // ok() must agree with a zero code, so a nonzero code alone marks a failure.
        EXPECT_EQ(made.ok(), c.code == 0);
        if (c.code == 0) {
            EXPECT_TRUE(QFileInfo(folder).isDir());
        }
    }
}
