#include "foundation/lang.h"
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
    EXPECT_EQ(ScreenRoute::tabAt(-1), HealthTab::overview);
    EXPECT_EQ(ScreenRoute::tabAt(4), HealthTab::overview);
}
