#include "test_support.h"
#include "views_support.h"

#include "clean/clean_log.h"
#include "home/views/home_view.h"
#include "monitor/monitor.h"
#include "ui/views/capsule_button.h"
#include "ui/views/hover.h"
#include "ui/views/stat_tile.h"
#include "ui/views/text_label.h"

#include <gtest/gtest.h>

namespace {

// A sampler over an empty machine folder: its ticks publish without reading the real machine.
struct QuietMonitor {
    TempTree root;
    Monitor monitor{Monitor::Sources{root.root(), root.root(), nullptr, [] { return 0.0; }}};
};

} // namespace

TEST(HomeView, RefreshesInPlaceKeepingHoverAndFocus)
{
    useLook(false, false);
    ViewModels m;
    QuietMonitor q;
    QStringList todos;
    m.state.setTodosHook([&](const AppState&) { return todos; });
    HomeView home(m.state, &q.monitor, m.defaults);
    home.resize(700, 540);
    home.show();
    settle();
    EXPECT_EQ(home.greetingLabel()->text().endsWith(QStringLiteral(" Máy đang ổn.")), true);
    EXPECT_EQ(home.captionLabel()->text(), QStringLiteral("Máy đang gọn gàng, không có việc cần làm."));

    StatTile* tile = home.tiles()[0];
    HoverEffect* lift = tile->findChild<HoverEffect*>();
    ASSERT_NE(lift, nullptr);
    lift->setHovered(true, false);
    home.careButton()->setFocus();

    // The to-do list reads live figures: a monitor tick alone must bring the new texts.
    todos = {QStringLiteral("Ổ sắp đầy")};
    q.monitor.tick();
    settle();
    EXPECT_TRUE(home.greetingLabel()->text().endsWith(QStringLiteral(" Máy cần chăm sóc một chút.")));
    EXPECT_EQ(home.captionLabel()->text(), QStringLiteral("Nên làm: ổ sắp đầy."));
    EXPECT_EQ(home.tiles()[0], tile);
    EXPECT_TRUE(lift->hovered());
    EXPECT_TRUE(home.careButton()->hasFocus());
}

TEST(HomeView, FiguresComeFromTheModels)
{
    useLook(false, false);
    ViewModels m;
    CleanLog::setLastJunk(m.defaults, 2'100'000'000);
    CleanLog::setLastCare(m.defaults, QDateTime::currentDateTime().addDays(-1));
    // The state reads the stored junk figure when it is made; make a fresh one over this store.
    AppState state(
        HealthReport::placeholder(), nullptr, m.state.cleaner(), [] { return HealthReport::placeholder(); },
        m.defaults);
    HomeView home(state, nullptr, m.defaults);
    const DashboardFigures& f = home.figures();
    EXPECT_EQ(f.knownJunk, 2'100'000'000);
    EXPECT_EQ(f.score, state.report().overallScore());
    EXPECT_EQ(home.tiles()[0]->valueLabel()->text(), QStringLiteral("2,1 GB"));
    EXPECT_EQ(home.tiles()[0]->lineLabel()->text(), QStringLiteral("Rác có thể dọn"));
    // Not loaded yet: large files, applications, startup items.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(home.tiles()[i]->valueLabel()->text(), QStringLiteral("—")) << i;
    EXPECT_EQ(home.captionLabel()->text(), QStringLiteral("Dọn 2,1 GB rác để máy nhẹ hơn."));
    EXPECT_TRUE(home.infoLabel()->text().endsWith(QStringLiteral("lần chăm sóc gần nhất hôm qua")));

    // A scan in progress: the care button waits and says so.
    DashboardFigures scanning = f;
    scanning.scanning = true;
    home.showFigures(scanning);
    EXPECT_FALSE(home.careButton()->isEnabled());
    EXPECT_EQ(home.careButton()->title(), QStringLiteral("Đang quét…"));
    EXPECT_EQ(home.tiles()[0]->lineLabel()->text(), QStringLiteral("Đang quét rác…"));
}

TEST(HomeView, ValuationButtonOpensTheValuationScreen)
{
    useLook(false, false);
    ViewModels m;
    HomeView home(m.state, nullptr, m.defaults);
    home.show();
    settle();
    QAbstractButton* open = nullptr;
    for (auto* b : home.findChildren<QAbstractButton*>())
        if (b->accessibleName() == QStringLiteral("Định giá →"))
            open = b;
    ASSERT_NE(open, nullptr);
    open->click();
    EXPECT_EQ(m.state.screen(), Screen::valuation);
}
