/*
 * Checks the health screen's tab titles and positions, and the toolbar's title and symbol grey.
 * tabAt and tabIndex must undo each other over positions 0 to 3, and positions outside that range
 * fall back to the overview tab. The toolbar title follows the care stage only on the care screen
 * and the health tab only on the health screen; other screens use their own title whatever the tab
 * and stage.
 */
#include "foundation/lang.h"
#include "shell/toolbar_rules.h"
#include "ui/screen_route.h"

#include <gtest/gtest.h>

TEST(ScreenRoute, HealthTabPositionsBothWays)
{
    Lang::setEn(false);
    EXPECT_EQ(ScreenRoute::tabTitles(),
              (QStringList{QStringLiteral("Tổng quan kiểm tra"), QStringLiteral("Pin"),
                           QStringLiteral("Ổ SSD"), QStringLiteral("Hiệu năng")}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ScreenRoute::tabIndex(ScreenRoute::tabAt(i)), i);
    EXPECT_EQ(ScreenRoute::tabAt(2), HealthTab::ssd);
    // Both -1 and 4, one past the last tab, give the overview.
    EXPECT_EQ(ScreenRoute::tabAt(-1), HealthTab::overview);
    EXPECT_EQ(ScreenRoute::tabAt(4), HealthTab::overview);
}

TEST(ToolbarTitle, CareStageHealthTabOrTheScreensOwnTitle)
{
    Lang::setEn(false);
    const struct {
        Screen screen;
        HealthTab tab;
        CareStage stage;
        const char* title;
    } cases[] = {
        {Screen::care, HealthTab::overview, CareStage::idle, "Chăm sóc máy"},
        {Screen::care, HealthTab::overview, CareStage::scanning, "Đang quét"},
        {Screen::care, HealthTab::ssd, CareStage::results, "Kết quả"},
        {Screen::care, HealthTab::overview, CareStage::done, "Hoàn tất"},
        {Screen::health, HealthTab::overview, CareStage::scanning, "Pin & SSD"},
        {Screen::health, HealthTab::ssd, CareStage::idle, "Ổ SSD"},
        {Screen::health, HealthTab::battery, CareStage::idle, "Pin"},
        {Screen::health, HealthTab::perf, CareStage::idle, "Hiệu năng"},
        {Screen::bigfiles, HealthTab::battery, CareStage::done, "File lớn & trùng"},
        {Screen::home, HealthTab::overview, CareStage::idle, "Tổng quan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolbarRules::title(c.screen, c.tab, c.stage), QString::fromUtf8(c.title)) << c.title;
}

TEST(ToolbarTitle, SymbolGreyByStateAndTheme)
{
    // Each of the two flags changes the grey; the cases with the second flag set are compared
    // within 1e-12.
    EXPECT_DOUBLE_EQ(ToolbarRules::symbolGrey(true, false), 0.25);
    EXPECT_DOUBLE_EQ(ToolbarRules::symbolGrey(false, false), 0.72);
    EXPECT_NEAR(ToolbarRules::symbolGrey(true, true), 0.77, 1e-12);
    EXPECT_NEAR(ToolbarRules::symbolGrey(false, true), 0.3752, 1e-12);
}
