/*
 * Checks ShortPaths: homeRel writes a path at or below the home, given as the home or its resolved
 * real path, in a "~" form, and openedText words a last-opened time in whole days against a fixed
 * now.
 */
#include "foundation/lang.h"
#include "tools/short_paths.h"

#include <gtest/gtest.h>

TEST(ShortPaths, HomeRelShortensOnlyHomeAndBelow)
{
    const QString home = QStringLiteral("/home/an");
    // Both home forms are tried, and the prefix must end at a separator or at the path's end, so
    // /home/anna and /data/users/anton stay whole.
    const QString real = QStringLiteral("/data/users/an");
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/an", "~"},
        {"/home/an/Downloads/x.zip", "~/Downloads/x.zip"},
        {"/home/anna/x.zip", "/home/anna/x.zip"}, // a sibling whose name begins with home's
        {"/home/an2", "/home/an2"},
        {"/data/users/an/Movies/m.mkv", "~/Movies/m.mkv"}, // as the scans report it, resolved
        {"/data/users/anton", "/data/users/anton"},
        {"/Applications/Sample.app", "/Applications/Sample.app"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortPaths::homeRel(QString::fromUtf8(c.path), home, real), QString::fromUtf8(c.shown))
            << c.path;
    // A home at the root shortens nothing.
    EXPECT_EQ(ShortPaths::homeRel(QStringLiteral("/x"), QStringLiteral("/"), QStringLiteral("/")),
              QStringLiteral("/x"));
}

TEST(ShortPaths, OpenedTextByWholeDays)
{
    // The language is saved here and put back at the end so later tests see it unchanged; L()
    // builds each expected text under the same setting.
    const bool en = Lang::en();
    Lang::setEn(false);
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0));
    const qint64 day = 86400;
    // Only whole days count: 23 hours back and any time ahead of now both read as today, and 64
    // days and an hour back gets a date instead of a count.
    const struct {
        const char* name;
        std::optional<QDateTime> when;
        QString text;
    } cases[] = {
        {"none", std::nullopt, L("chưa rõ lần mở")},
        {"23 hours", now.addSecs(qint64{-23} * 3600), L("mở hôm nay")},
        {"ahead", now.addSecs(5 * day), L("mở hôm nay")},
        {"1 day", now.addSecs(-day), L("mở %@ ngày trước", 1)},
        {"59 days", now.addSecs(-59 * day), L("mở %@ ngày trước", 59)},
        {"60 days", now.addSecs(-64 * day - 3600), L("mở lần cuối %@", "05/01/2025")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortPaths::openedText(c.when, now), c.text) << c.name;
    Lang::setEn(en);
}
