#include "views_support.h"

#include "health/views/health_screen.h"
#include "home/views/home_view.h"
#include "kit/coalesced_call.h"
#include "monitor/history_store.h"
#include "security/lock_model.h"
#include "shell/views/root_view.h"
#include "shell/views/toolbar.h"
#include "tools/tools_model.h"
#include "valuation/valuation_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Whether the view asked for a refresh since the last settle.
bool refreshRequested(const QWidget& view)
{
    for (const CoalescedCall* call : view.findChildren<CoalescedCall*>(Qt::FindDirectChildrenOnly))
        if (call->pending())
            return true;
    return false;
}

} // namespace

// A view refreshes when a model it shows changes, and not when another one does.
TEST(ModelSignals, AViewRefreshesOnItsOwnModelsOnly)
{
    useLook(false, false);
    ViewModels m;
    using Make = std::function<QWidget*()>;
    const struct {
        const char* view;
        Make make;
        QList<Observable*> own;
        QList<Observable*> others;
    } cases[] = {
        {"RootView",
         [&] { return new RootView(m.context); },
         {&m.state.navigation()},
         {&m.state, &m.state.junkModel(), m.state.tools()}},
        {"Toolbar",
         [&] { return new Toolbar(m.state, m.prefs); },
         {&m.state.navigation(), &m.state.junkModel()},
         {&m.state, m.state.tools(), m.state.lock()}},
        {"HealthScreen",
         [&] { return new HealthScreen(m.context); },
         {&m.state.navigation()},
         {&m.state, &m.state.junkModel(), m.state.history()}},
        {"HomeView",
         [&] { return new HomeView(HomeView::Models::of(m.context), m.defaults); },
         {&m.state.health(), &m.state.junkModel(), m.state.tools()},
         {&m.state.navigation(), m.state.valuation(), m.state.lock()}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(c.make());
        view->show();
        settle();
        for (Observable* other : c.others) {
            Q_EMIT other->changed();
            EXPECT_FALSE(refreshRequested(*view)) << c.view << " " << other->metaObject()->className();
            settle();
        }
        for (Observable* own : c.own) {
            Q_EMIT own->changed();
            EXPECT_TRUE(refreshRequested(*view)) << c.view << " " << own->metaObject()->className();
            settle();
        }
    }
}
