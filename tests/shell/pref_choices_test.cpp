/*
 * Checks that the index-to-choice lookups for language and look and position() invert each other
 * over indices 0 to 2. It also checks that indices outside that range give no choice, and which
 * names the language items list after the first.
 */
#include "shell/pref_choices.h"

#include <gtest/gtest.h>

TEST(PrefChoices, PositionsFollowTheDeclaredOrderBothWays)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PrefChoices::languageAt(i));
        EXPECT_EQ(PrefChoices::position(*PrefChoices::languageAt(i)), i);
        ASSERT_TRUE(PrefChoices::lookAt(i));
        EXPECT_EQ(PrefChoices::position(*PrefChoices::lookAt(i)), i);
    }
    EXPECT_EQ(PrefChoices::languageAt(1), AppLang::vi);
    EXPECT_EQ(PrefChoices::lookAt(2), AppLook::dark);
    for (int outside : {-1, 3})
        EXPECT_FALSE(PrefChoices::languageAt(outside) || PrefChoices::lookAt(outside));
    EXPECT_EQ(PrefChoices::languageItems().mid(1),
              QStringList({QStringLiteral("Tiếng Việt"), QStringLiteral("English")}));
}
