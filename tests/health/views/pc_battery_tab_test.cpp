/*
 * Scans a Linux machine-tree fixture with a PC battery and checks the battery tab at every window
 * size and look. The ring shows 90% and the verdict and headline name that health while saying
 * there was no factory battery to compare it with. The signals card stays hidden and no shown text
 * speaks of a match. No text may be clipped or overlap, and English looks may keep no Vietnamese
 * text.
 */
#include "../scanner_test_support.h"
#include "views_support.h"

#include "health/views/battery_view.h"
#include "health/views/health_screen.h"
#include "kit/views/card.h"
#include "kit/views/pill.h"
#include "kit/views/scroller.h"
#include "kit/views/text_label.h"
#include "shell/views/root_view.h"

#include <gtest/gtest.h>

// A PC's battery with a health figure: the tab names the health and that there was no factory
// battery to compare it with, flags nothing from a Mac's supplier list, and fits everywhere.
TEST(PcBatteryTab, NamesWhatWasCheckedAndFits)
{
    for (const WindowSize& size : kSizes) {
        for (const Look& look : kLooks) {
            useLook(look.dark, look.english);
            // Scanned in the language of the look: the analysis keeps its texts.
            ViewModels m(Scanner::scan(scanSources(linuxTree("battery_pc_celxpert"))));
            // The first scan runs before the root view is built, so the tab opens on the fixture's
            // report.
            scanOnce(m.state);
            RootView root(m.context);
            root.resize(size.width, size.height);
            root.show();
            m.state.go(Screen::health);
            // The tab is chosen after entering the health screen, then settle lets the layout
            // finish before reading it.
            m.state.setHealthTab(HealthTab::battery);
            settle();
            auto* screen = qobject_cast<HealthScreen*>(root.screenView());
            ASSERT_NE(screen, nullptr);
            auto* battery = qobject_cast<BatteryView*>(screen->tabContent());
            ASSERT_NE(battery, nullptr);
            const std::string what =
                (QStringLiteral("pc-battery-") + look.name() + u'-' + size.name()).toStdString();
            renderImage(&root, QString::fromStdString(what));
            EXPECT_EQ(battery->ringFigure()->text(), QStringLiteral("90%")) << what;
            EXPECT_EQ(battery->verdictPill()->text(), L("Bình thường")) << what;
            EXPECT_EQ(battery->headline()->text(),
                      L("Sức khoẻ pin %@ — chưa đối chiếu với pin chuẩn của đời máy", QStringLiteral("90%")))
                << what;
            // isVisibleTo judges the card relative to the tab, independent of the window.
            EXPECT_FALSE(battery->signalsCard()->isVisibleTo(battery)) << what;
            QWidget* content = scrollContent(battery);
            ASSERT_NE(content, nullptr) << what;
            EXPECT_EQ(clippedTexts(content), QStringList()) << what;
            EXPECT_EQ(overlappingTexts(content), QStringList()) << what;
            const QStringList texts = shownTexts(content);
            // No supplier-match wording may appear in either language, since a PC battery is not
            // checked against a Mac's supplier list.
            EXPECT_TRUE(texts.filter(QStringLiteral("khớp")).isEmpty()) << what;
            EXPECT_TRUE(texts.filter(QStringLiteral("match"), Qt::CaseInsensitive).isEmpty()) << what;
            if (look.english) {
                // Any Vietnamese text left in an English look was not translated.
                EXPECT_EQ(vietnameseTexts(content), QStringList()) << what;
            }
        }
    }
    // Restores the default look for the tests that follow.
    useLook(false, false);
}
