#include "platform/file_write.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>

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
    EXPECT_FALSE(FileWrite::writeNew(target, "second"));
    EXPECT_EQ(readAll(target), "first");
    EXPECT_EQ(entries(t.root()), QStringList{QStringLiteral("out.png")});
}

TEST(FileWrite, ReplacingIsAtomicAndFailsCleanly)
{
    TempTree t;
    const QString target = t.write(QStringLiteral("a.pdf"), "old");
    EXPECT_TRUE(FileWrite::writeReplacing(target, "new"));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_FALSE(FileWrite::writeReplacing(t.path(QStringLiteral("missing/b.pdf")), "x"));
    EXPECT_FALSE(FileWrite::writeNew(t.path(QStringLiteral("missing/b.pdf")), "x"));
    EXPECT_EQ(entries(t.root()), QStringList{QStringLiteral("a.pdf")});
}
