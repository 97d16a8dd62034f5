#include "test_support.h"
#include "views_support.h"

#include "clean/clean_log.h"
#include "home/views/home_view.h"
#include "kit/views/big_ring.h"
#include "kit/views/capsule_button.h"
#include "kit/views/hover.h"
#include "kit/views/stat_tile.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "monitor/monitor.h"

#include <gtest/gtest.h>

#include <QTest>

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
    ViewModels m{scoredReport()};
    QuietMonitor q;
    QStringList todos;
    m.state.setTodosHook([&](const AppState&) { return todos; });
    HomeView::Models models = HomeView::Models::of(m.context);
    models.monitor = &q.monitor;
    HomeView home(models, m.defaults);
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
        scoredReport(), nullptr, m.state.cleaner(), [] { return scoredReport(); }, m.defaults);
    HomeView home(HomeView::Models::of(screenContext(state, m.prefs, m.defaults, m.watch, m.pages)),
                  m.defaults);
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

TEST(HomeView, AScoreNothingWasReadForShowsADashAndSharesNothing)
{
    useLook(false, false);
    ViewModels m;
    int shared = 0;
    m.state.setShareImageHook([&](AppState&) {
        ++shared;
        return ShownText();
    });
    HomeView home(HomeView::Models::of(m.context), m.defaults);
    home.show();
    settle();
    auto* ring = home.findChildren<BigRing*>().value(0);
    ASSERT_NE(ring, nullptr);
    const auto ringTexts = [ring] {
        QStringList texts;
        for (const TextLabel* label : ring->findChildren<TextLabel*>())
            texts << label->text();
        return texts.join(u'|');
    };
    // Before the first scan ends the launch placeholder has no score: an empty ring that says so.
    EXPECT_EQ(home.figures().score, std::nullopt);
    EXPECT_EQ(ring->shownValue(), 0);
    EXPECT_EQ(ringTexts(), QStringLiteral("—|/ 100 điểm"));
    EXPECT_EQ(home.captionLabel()->text(), QStringLiteral("Đang đọc…"));
    EXPECT_FALSE(home.shareButton()->isEnabled());
    // Nothing read names no Mac.
    EXPECT_TRUE(home.infoLabel()->text().startsWith(QStringLiteral("Máy tính · ")))
        << home.infoLabel()->text().toStdString();

    // The scan read neither a battery nor the drive's health (the view models' scan returns the
    // placeholder report): the ring stays empty, it never winds down from a figure.
    bool done = false;
    m.state.rescanHealth([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    settle();
    EXPECT_EQ(home.figures().score, std::nullopt);
    EXPECT_EQ(ring->value(), 0);
    EXPECT_EQ(ring->shownValue(), 0);
    EXPECT_EQ(ringTexts(), QStringLiteral("—|/ 100 điểm"));
    EXPECT_EQ(home.captionLabel()->text(), unreadHealthText(false));
    EXPECT_FALSE(home.greetingLabel()->text().contains(QStringLiteral("ổn")))
        << home.greetingLabel()->text().toStdString();
    EXPECT_FALSE(home.shareButton()->isEnabled());
    home.shareButton()->click();
    EXPECT_EQ(shared, 0);
}

TEST(HomeView, ValuationButtonOpensTheValuationScreen)
{
    useLook(false, false);
    ViewModels m;
    HomeView home(HomeView::Models::of(m.context), m.defaults);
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
