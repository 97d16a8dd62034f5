#include "report/export_names.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

TEST(UniqueName, NumbersFromTwoAndFillsGaps)
{
    TempTree t;
    const QString dir = t.root();
    const auto name = [&] { return Exporter::uniqueURL(dir, QStringLiteral("base"), QStringLiteral("png")); };
    t.write(QStringLiteral("base-2.png"), "x");
    EXPECT_EQ(name(), dir + QStringLiteral("/base.png")); // base-2 taken does not matter yet
    t.write(QStringLiteral("base.png"), "x");
    t.write(QStringLiteral("base-4.png"), "x");
    EXPECT_EQ(name(), dir + QStringLiteral("/base-3.png"));
}

TEST(UniqueName, DanglingLinkCountsAsTaken)
{
    TempTree t;
    ASSERT_EQ(
        symlink("/nonexistent/target", QFile::encodeName(t.path(QStringLiteral("base.pdf"))).constData()), 0);
    EXPECT_EQ(Exporter::uniqueURL(t.root(), QStringLiteral("base"), QStringLiteral("pdf")),
              t.path(QStringLiteral("base-2.pdf")));
}
