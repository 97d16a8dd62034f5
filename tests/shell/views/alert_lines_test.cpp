/*
 * Tests the alert list in the popover, driving it only through the watch that holds the current
 * alerts. Each test builds fresh ViewModels, applies a list of alerts to m.watch, settles, then
 * reads the AlertLines widget: whether it is visible, its rows, and the popover's size hint. Three
 * things are checked: the list takes no height when empty, it keeps row widgets and follows the
 * language when refreshed, and it renders long, wrapping alerts at 340 px in every look and
 * language without clipped or overlapping text.
 */
#include "test_support.h"
#include "views_support.h"

#include "foundation/lang.h"
#include "kit/views/text_label.h"
#include "shell/views/alert_lines.h"
#include "shell/views/popover_view.h"

#include <gtest/gtest.h>

namespace {

// The text lambda captures text by value, so the alert can still produce its text after the
// caller's string is gone; the third field is left empty.
HealthAlert alert(AlertKind kind, Level level, const QString& text)
{
    return HealthAlert{kind, level, std::nullopt, [text] { return text; }};
}

// Every kind at once, the battery's text long enough to wrap over three lines.
QList<HealthAlert> longAlerts()
{
    // The figures are chosen so that AlertEngine::evaluate raises several kinds at once. The
    // render test expects five lines in all, counting the battery alert appended below.
    AlertInput in;
    in.freeBytes = 1'500'000'000;
    in.totalBytes = 8'000'000'000'000;
    in.ssdPercentUsed = 140;
    in.batteryPresent = true;
    in.batteryTampered = true;
    in.batteryReported = 100;
    in.batteryHealth = 100;
    in.hotMinutes = 12345;
    QList<HealthAlert> alerts = AlertEngine::evaluate(in);
    // The %@ placeholders are filled with a long value so that this last line wraps, which the
    // render test measures.
    alerts.append(
        alert(AlertKind::battery, Level::warn,
              L("Số liệu pin bất thường: macOS báo %@ nhưng thực tế ~%@%.",
                QStringLiteral("100% (một con số rất dài, lặp lại nhiều lần để xuống dòng)"), 100)));
    return alerts;
}

} // namespace

// The empty popover's height is the baseline: one alert must raise it, and clearing the alerts
// must bring it back exactly, so a hidden list reserves no space.
TEST(AlertLines, NoAlertsTakeNoRoom)
{
    useLook(false, false);
    ViewModels m;
    PopoverView popover(m.state, nullptr, m.defaults, {}, &m.watch);
    popover.show();
    settle();
    ASSERT_NE(popover.alertLines(), nullptr);
    EXPECT_FALSE(popover.alertLines()->isVisible());
    const int emptyHeight = popover.sizeHint().height();

    m.watch.apply({alert(AlertKind::disk, Level::warn, QStringLiteral("Ổ gần đầy"))},
                  QDateTime::currentDateTime());
    settle();
    EXPECT_TRUE(popover.alertLines()->isVisible());
    ASSERT_EQ(popover.alertLines()->lines().size(), 1);
    EXPECT_GT(popover.sizeHint().height(), emptyHeight);

    // An empty list clears every alert, the same as a machine with nothing to report.
    m.watch.apply({}, QDateTime::currentDateTime());
    settle();
    EXPECT_FALSE(popover.alertLines()->isVisible());
    EXPECT_EQ(popover.sizeHint().height(), emptyHeight);
}

// Starts with 3 GB free of 20 GB, which the test expects to raise exactly one alert.
TEST(AlertLines, LinesRefreshInPlaceAndFollowTheLanguage)
{
    useLook(false, false);
    ViewModels m;
    AlertLines lines(m.watch);
    AlertInput in;
    in.freeBytes = 3'000'000'000;
    in.totalBytes = 20'000'000'000;
    m.watch.apply(AlertEngine::evaluate(in), QDateTime::currentDateTime());
    settle();
    ASSERT_EQ(lines.lines().size(), 1);
    const QWidget* first = lines.lines()[0].row;
    const QString vi = lines.lines()[0].text->text();

    in.batteryPresent = true;
    in.batteryService = true;
    m.watch.apply(AlertEngine::evaluate(in), QDateTime::currentDateTime());
    settle();
    ASSERT_EQ(lines.lines().size(), 2);
    // The first row is the same widget as before the second alert arrived, so existing rows are
    // updated in place rather than rebuilt.
    EXPECT_EQ(lines.lines()[0].row, first);

    // Lang is global state, so the language is switched for the refresh and set back at the end of
    // the test, before other tests run.
    Lang::setEn(true);
    lines.refresh();
    EXPECT_NE(lines.lines()[0].text->text(), vi);
    // After the switch, no Vietnamese text may remain anywhere in the list.
    EXPECT_EQ(vietnameseTexts(&lines), QStringList());
    Lang::setEn(false);
}

TEST(Render, PopoverWithLongAlerts)
{
    // Covers all four combinations of light or dark look and Vietnamese or English.
    for (const bool dark : {false, true})
        for (const bool english : {false, true}) {
            useLook(dark, english);
            ViewModels m;
            m.watch.apply(longAlerts(), QDateTime::currentDateTime());
            PopoverView popover(m.state, nullptr, m.defaults, {}, &m.watch);
            popover.show();
            settle();
            // As tall as its width asks (the host's screen here is too small for adjustSize).
            popover.resize(340, popover.heightForWidth(340));
            settle();
            const QString name =
                QStringLiteral("popover-alerts-%1-%2")
                    .arg(QLatin1String(dark ? "dark" : "light"), QLatin1String(english ? "en" : "vi"));
            renderAndSave(&popover, name);
            EXPECT_EQ(popover.width(), 340);
            ASSERT_EQ(popover.alertLines()->lines().size(), 5);
            EXPECT_EQ(clippedTexts(&popover), QStringList()) << name.toStdString();
            EXPECT_EQ(overlappingTexts(popover.alertLines()), QStringList()) << name.toStdString();
            // The wrapping line keeps its dot on its first line.
            const AlertLines::Line& last = popover.alertLines()->lines().last();
            // The wrapped text must be at least 42 px tall, three times 14, to match the three
            // lines longAlerts aims for.
            EXPECT_GE(last.text->height(), 3 * 14) << name.toStdString();
            // The dot's top equals the text's top, so on a multi-line alert the dot lines up with
            // the first line rather than being centred.
            EXPECT_EQ(last.dot->y(), last.text->y());
        }
    // The look is global, so it is put back to the default for the tests that follow.
    useLook(false, false);
}
