/*
 * Tests how export file names are made: picking a free numbered name in a folder, cleaning a text
 * into one visible file name, and naming a report after its machine kind and scan time in the
 * current language.
 */
#include "foundation/lang.h"
#include "health/health_report.h"
#include "report/export_names.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

TEST(UniqueName, NumbersFromTwoAndFillsGaps)
{
    TempTree t;
    const QString dir = t.root();
    // Asks for a free name for base.png in the temporary folder each time it is called.
    const auto name = [&] { return Exporter::uniqueURL(dir, QStringLiteral("base"), QStringLiteral("png")); };
    t.write(QStringLiteral("base-2.png"), "x");
    EXPECT_EQ(name(), dir + QStringLiteral("/base.png")); // base-2 taken does not matter yet
    t.write(QStringLiteral("base.png"), "x");
    t.write(QStringLiteral("base-4.png"), "x");
    // Numbering starts at 2 and takes the first free number: base and base-2 are taken, so base-3
    // is chosen although base-4 exists.
    EXPECT_EQ(name(), dir + QStringLiteral("/base-3.png"));
}

TEST(UniqueName, DanglingLinkCountsAsTaken)
{
    TempTree t;
    // A link whose target is missing still takes the name, so base-2.pdf is chosen.
    ASSERT_EQ(
        symlink("/nonexistent/target", QFile::encodeName(t.path(QStringLiteral("base.pdf"))).constData()), 0);
    EXPECT_EQ(Exporter::uniqueURL(t.root(), QStringLiteral("base"), QStringLiteral("pdf")),
              t.path(QStringLiteral("base-2.pdf")));
}

TEST(UniqueName, GivesUpWhenEveryNumberIsTaken)
{
    TempTree t;
    t.write(QStringLiteral("base.png"), "x");
    // With base and every number up to kMaxNumberedName taken, no name is found and an empty
    // string comes back.
    for (long n = 2; n <= Exporter::kMaxNumberedName; ++n)
        t.write(QStringLiteral("base-%1.png").arg(n), "x");
    EXPECT_EQ(Exporter::uniqueURL(t.root(), QStringLiteral("base"), QStringLiteral("png")), QString());
    // Freeing one numbered file makes that number the answer.
    QFile::remove(t.path(QStringLiteral("base-9999.png")));
    EXPECT_EQ(Exporter::uniqueURL(t.root(), QStringLiteral("base"), QStringLiteral("png")),
              t.path(QStringLiteral("base-9999.png")));
}

TEST(FileBase, StaysOneVisibleFileName)
{
    struct Case {
        const char* name;
        bool dropExtension;
        const char* base;
    };
    // Folder parts and parent steps are removed and the pieces joined ("../../etc/Report" to
    // "etcReport"); backslashes and control characters go; leading dots and spaces go; an empty
    // result uses the fallback; dropExtension removes ".png" but "1.2" stays when it is false.
    const std::vector<Case> cases = {
        {"GiayKhamSucKhoe-Mac-20260309-0905", false, "GiayKhamSucKhoe-Mac-20260309-0905"},
        {"../../etc/Report-1.2", false, "etcReport-1.2"},
        {"../../etc/Report-1.png", true, "etcReport-1"},
        {"a\\b\nc\td", false, "abcd"},
        {" . .hidden", false, "hidden"},
        {"..", false, "fallback"},
        {"", false, "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Exporter::safeFileBase(QString::fromUtf8(c.name), QStringLiteral("fallback"), c.dropExtension),
            QString::fromUtf8(c.base))
            << c.name;
}

TEST(FileBase, NamesTheScanTimeAndAMacOnlyOnAMac)
{
    struct Case {
        const char* model;
        bool en;
        const char* base;
    };
    // A Mac model identifier puts Mac in the name, any other or empty model a generic computer;
    // the seconds of 09:05:59 are dropped, giving 0905.
    const Case cases[] = {
        {"MacBookPro18,3", false, "GiayKhamSucKhoe-Mac-20260309-0905"},
        {"MacBookPro18,3", true, "Mac-Health-Certificate-20260309-0905"},
        {"10T7S0K300", false, "GiayKhamSucKhoe-MayTinh-20260309-0905"},
        {"10T7S0K300", true, "Computer-Health-Certificate-20260309-0905"},
        {"", false, "GiayKhamSucKhoe-MayTinh-20260309-0905"},
    };
    HealthReport r = HealthReport::placeholder(QDateTime(QDate(2026, 3, 9), QTime(9, 5, 59)));
    for (const Case& c : cases) {
        r.machine.modelIdentifier = QString::fromUtf8(c.model);
        Lang::setEn(c.en);
        EXPECT_EQ(Exporter::fileBase(r), QString::fromUtf8(c.base)) << c.model << ' ' << c.en;
    }
    // Restores Vietnamese so later tests do not inherit English.
    Lang::setEn(false);
}
