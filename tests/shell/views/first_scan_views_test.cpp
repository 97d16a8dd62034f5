// Before the first health scan ends the state holds the launch placeholder: no screen built from it
// presents it as a reading.

#include "test_support.h"
#include "views_support.h"

#include "shell/health_tab.h"
#include "shell/views/popover_view.h"
#include "shell/views/root_view.h"
#include "valuation/val_summary.h"
#include "valuation/valuation_model.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const QDateTime kLaunched(QDate(2026, 3, 9), QTime(10, 15));

// A PC whose scan gave no name: what each screen says of Macs in general also shows for it.
HealthReport scannedPC()
{
    HealthReport r = HealthReport::placeholder(kLaunched);
    r.machine.givenName.clear();
    return r;
}

// Shows a page of the main window over m: the screen, then its tab or wizard page.
void showPage(ViewModels& m, Screen screen, HealthTab tab, int step)
{
    m.state.go(screen);
    m.state.setHealthTab(tab);
    m.state.valuation()->setStep(step);
    settle();
}

// Every page of the main window: each screen, the health screen's four tabs, the valuation's pages.
struct Page {
    Screen screen;
    HealthTab tab = HealthTab::overview;
    int step = 0;
    QString name() const
    {
        return Screens::rawValue(screen) + QLatin1Char('-') + HealthTabs::rawValue(tab) + QLatin1Char('-') +
               QString::number(step);
    }
};

QList<Page> everyPage()
{
    QList<Page> pages;
    for (Screen screen : Screens::allCases()) {
        // The live sampler's screen draws the monitor's readings, never the report.
        if (screen == Screen::monitor)
            continue;
        if (screen == Screen::health)
            for (HealthTab tab : HealthTabs::allCases())
                pages.append({screen, tab, 0});
        else if (screen == Screen::valuation)
            for (int step = 0; step < ValOpt::steps().size(); ++step)
                pages.append({screen, HealthTab::overview, step});
        else
            pages.append({screen});
    }
    return pages;
}

} // namespace

TEST(FirstScan, NoScreenPresentsTheLaunchPlaceholderAsRead)
{
    for (const Look& look : {Look{true, false}, Look{false, true}}) {
        useLook(look.dark, look.english);
        // What each page says of a PC read without a name.
        ViewModels pc(scannedPC());
        scanOnce(pc.state);
        std::map<QString, QStringList> general;
        {
            RootView root(pc.context);
            root.resize(1120, 700);
            root.show();
            for (const Page& page : everyPage()) {
                showPage(pc, page.screen, page.tab, page.step);
                general[page.name()] = everyShownText(&root);
            }
        }

        for (const WindowSize& size : kSizes) {
            ViewModels launching(HealthReport::placeholder(kLaunched));
            RootView root(launching.context);
            root.resize(size.width, size.height);
            root.show();
            for (const Page& page : everyPage()) {
                showPage(launching, page.screen, page.tab, page.step);
                ASSERT_TRUE(launching.state.reportIsPlaceholder());
                const QString name =
                    QStringLiteral("first-scan-%1-%2-%3").arg(look.name(), size.name(), page.name());
                renderAndSave(&root, name);
                EXPECT_EQ(placeholderFacts(everyShownText(&root), kLaunched, general[page.name()]),
                          QStringList())
                    << name.toStdString();
                // The pages that draw their reading state whole; the used-Mac start cuts its rows' details
                // by design and is checked on its own.
                if (page.screen != Screen::usedmac) {
                    EXPECT_EQ(clippedTexts(&root), QStringList()) << name.toStdString();
                }
            }

            PopoverView popover(launching.state, nullptr, launching.defaults, {});
            popover.show();
            settleDrawing(&popover);
            EXPECT_EQ(placeholderFacts(everyShownText(&popover), kLaunched, {}), QStringList())
                << look.name().toStdString();
        }
    }
    useLook(false, false);
}
