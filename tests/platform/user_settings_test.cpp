/*
 * Tests taking a full name out of a GECOS field, and reading the reduce-motion choice from GTK
 * settings text or from an override.
 */
#include "platform/accessibility.h"
#include "platform/user_account.h"

#include <gtest/gtest.h>

TEST(UserAccount, FullNameIsTheFirstGecosField)
{
    // The name is everything before the first comma, so an empty first field gives an empty name.
    const struct {
        const char* gecos;
        const char* name;
    } cases[] = {
        {"Nguyễn Văn An,,,", "Nguyễn Văn An"},
        {"Lan", "Lan"},
        {"", ""},
        {",room 4,555", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserAccount::nameFromGecos(QString::fromUtf8(c.gecos)), QString::fromUtf8(c.name));
}

TEST(Accessibility, ReadsTheAnimationSettingOfGtk)
{
    using Accessibility::reduceMotionFromGtkSettings;
    // Spaces around the equals sign and 0 for false are accepted; text without the key gives
    // nullopt, meaning unknown rather than false.
    EXPECT_EQ(reduceMotionFromGtkSettings("[Settings]\ngtk-enable-animations=false\n"), true);
    EXPECT_EQ(reduceMotionFromGtkSettings("[Settings]\ngtk-enable-animations = 0"), true);
    EXPECT_EQ(reduceMotionFromGtkSettings("[Settings]\ngtk-enable-animations=true\n"), false);
    EXPECT_EQ(reduceMotionFromGtkSettings("[Settings]\ngtk-theme-name=Adwaita\n"), std::nullopt);
    EXPECT_EQ(reduceMotionFromGtkSettings(""), std::nullopt);

    // The override wins over any system setting; clearing it afterwards keeps it from leaking into
    // other tests.
    Accessibility::setReduceMotionOverride(true);
    EXPECT_TRUE(Accessibility::reduceMotion());
    Accessibility::setReduceMotionOverride(false);
    EXPECT_FALSE(Accessibility::reduceMotion());
    Accessibility::setReduceMotionOverride(std::nullopt);
}
