#include "foundation/lang.h"
#include "kit/theme.h"
#include "shell/alert_lines_rules.h"

#include <gtest/gtest.h>

TEST(AlertLinesRules, DotsAndBackground)
{
    EXPECT_EQ(AlertLinesRules::dotColor(Level::ok), Theme::green2());
    EXPECT_EQ(AlertLinesRules::dotColor(Level::warn), Theme::orange());
    EXPECT_EQ(AlertLinesRules::dotColor(Level::bad), QColor::fromRgbF(1.0f, 0.23f, 0.19f));

    AlertInput in;
    in.freeBytes = 3'000'000'000;
    in.totalBytes = 20'000'000'000;
    QList<HealthAlert> alerts = AlertEngine::evaluate(in);
    EXPECT_EQ(AlertLinesRules::background(alerts), Level::warn);
    in.batteryPresent = true;
    in.batteryService = true;
    alerts = AlertEngine::evaluate(in);
    EXPECT_EQ(AlertLinesRules::background(alerts), Level::bad);
    // The first dot stays orange on the bad background.
    const auto lines = AlertLinesRules::lines(alerts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].level, Level::warn);

    // Texts are made when the lines are read: a language switch shows at the next redraw.
    const bool was = Lang::en();
    Lang::setEn(false);
    const QString vi = AlertLinesRules::lines(alerts)[1].text;
    Lang::setEn(true);
    const QString en = AlertLinesRules::lines(alerts)[1].text;
    Lang::setEn(was);
    EXPECT_EQ(vi, QStringLiteral("macOS báo pin cần bảo dưỡng — nên thay pin."));
    EXPECT_NE(vi, en);
}
