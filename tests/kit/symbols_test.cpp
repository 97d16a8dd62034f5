/*
 * Checks the symbol table that turns symbol names into resource paths: every screen's icon must
 * resolve to a path, names must be distinct, and lookups are exact and case-sensitive, giving an
 * empty path for unknown or empty names.
 */
#include "kit/symbols.h"
#include "shell/screen.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(Symbols, EveryScreenIconHasAnImage)
{
    for (Screen s : Screens::allCases())
        EXPECT_FALSE(Symbols::resourcePath(Screens::icon(s)).isEmpty()) << Screens::icon(s).toStdString();
}

TEST(Symbols, NamesAreUniqueAndUnknownNamesGiveNothing)
{
    const QStringList names = Symbols::names();
    // A set drops duplicates, so equal sizes mean no name appears twice in the list.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(Symbols::resourcePath(QStringLiteral("checkmark.circle.fill")),
              QStringLiteral(":/icons/check-circle-fill.svg"));
    EXPECT_TRUE(Symbols::resourcePath(QStringLiteral("no.such.symbol")).isEmpty());
    EXPECT_TRUE(Symbols::resourcePath(QStringLiteral("Checkmark")).isEmpty());
    EXPECT_TRUE(Symbols::resourcePath(QString()).isEmpty());
}
