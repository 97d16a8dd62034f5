/*
 * Tests three small text helpers: taking the last word of a full name for a greeting, a
 * relative-day phrase for the last care run in either interface language, and the app version with
 * a fallback when the build gives none. Lang::setEn switches the language for all later calls, so
 * each test sets it first and the English test sets it back to false when done.
 */
#include "foundation/lang.h"
#include "kit/app_version.h"
#include "kit/greeting_name.h"
#include "kit/rel_day.h"

#include <gtest/gtest.h>

TEST(GreetingName, TakesTheLastWordOfTheFullName)
{
    const struct {
        const char* full;
        const char* given;
    } cases[] = {
        {"Nguyễn Văn An", "An"},
        {"Nguyễn  Văn   An", "An"},
        {"  Trần Thị Bình  ", "Bình"},
        {"Lan", "Lan"},
        {"", ""},
        {"    ", ""},
    };
    // Runs of spaces and leading or trailing blanks are ignored; empty or all-blank input gives
    // empty text.
    for (const auto& c : cases)
        EXPECT_EQ(greetingName(QString::fromUtf8(c.full)), QString::fromUtf8(c.given)) << c.full;
}

TEST(RelDay, CountsCalendarDaysInLocalTime)
{
    Lang::setEn(false);
    // now is one minute past midnight, so 23:59 the day before reads as yesterday although it is
    // only two minutes earlier: days are counted by calendar date.
    const QDateTime now(QDate(2025, 3, 10), QTime(0, 1));
    const QString prefix = QStringLiteral("lần chăm sóc gần nhất ");
    // An absent time and an invalid QDateTime give the same text; 10 March 2024 to 10 March 2025
    // is 365 calendar days.
    const struct {
        std::optional<QDateTime> last;
        QString expected;
    } cases[] = {
        {std::nullopt, QStringLiteral("chưa chăm sóc lần nào")},
        {QDateTime(), QStringLiteral("chưa chăm sóc lần nào")},
        {QDateTime(QDate(2025, 3, 10), QTime(0, 0)), prefix + QStringLiteral("hôm nay")},
        {QDateTime(QDate(2025, 3, 9), QTime(23, 59)), prefix + QStringLiteral("hôm qua")},
        {QDateTime(QDate(2025, 3, 7), QTime(12, 0)), prefix + QStringLiteral("3 ngày trước")},
        {QDateTime(QDate(2024, 3, 10), QTime(12, 0)), prefix + QStringLiteral("365 ngày trước")},
        // A clock set back: the last care lies after today and counts as today.
        {QDateTime(QDate(2025, 3, 12), QTime(9, 0)), prefix + QStringLiteral("hôm nay")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relDay(c.last, now), c.expected) << (c.last ? c.last->toString().toStdString() : "none");
}

TEST(RelDay, FollowsTheInterfaceLanguage)
{
    Lang::setEn(true);
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0));
    EXPECT_EQ(relDay(std::nullopt, now), QStringLiteral("no care run yet"));
    EXPECT_EQ(relDay(QDateTime(QDate(2025, 3, 9), QTime(8, 0)), now),
              QStringLiteral("last care run yesterday"));
    EXPECT_EQ(relDay(QDateTime(QDate(2025, 3, 5), QTime(8, 0)), now),
              QStringLiteral("last care run 5 days ago"));
    Lang::setEn(false);
}

TEST(AppVersion, FallsBackWhenTheBuildHasNone)
{
    EXPECT_EQ(appVersionFrom(QStringLiteral("1.2.0")), QStringLiteral("1.2.0"));
    // An empty or blank build value falls back to a fixed version string.
    EXPECT_EQ(appVersionFrom(QString()), QStringLiteral("0.7.3"));
    EXPECT_EQ(appVersionFrom(QStringLiteral(" ")), QStringLiteral("0.7.3"));
    EXPECT_FALSE(appVersion().isEmpty());
}
