/*
 * Shows the health screen as a segmented tab picker above the content of one tab. Picking a
 * segment only writes the tab into AppState. Each state change is coalesced into one follow()
 * call, which syncs the picker and rebuilds the content only when the tab differs from the one
 * shown.
 */
#include "ui/views/health_screen.h"

#include "shell/app_state.h"
#include "ui/coalesced_call.h"
#include "ui/screen_route.h"
#include "ui/views/segmented.h"
#include "ui/views/title_screen.h"

#include <QVBoxLayout>

HealthScreen::HealthScreen(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), followLater_(new CoalescedCall([this] { follow(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    picker_ = new Segmented(ScreenRoute::tabTitles(), ScreenRoute::tabIndex(state_.healthTab()));
    // The picker does not switch pages itself; the change comes back through the state and
    // follow().
    connect(picker_, &Segmented::picked, this, [this](int i) { state_.setHealthTab(ScreenRoute::tabAt(i)); });
    column->addWidget(picker_, 0, Qt::AlignLeft);
    build(state_.healthTab());
    connect(&state_, &Observable::changed, followLater_, &CoalescedCall::request);
}

void HealthScreen::follow()
{
    const HealthTab tab = state_.healthTab();
    picker_->setSelected(ScreenRoute::tabIndex(tab));
    if (tab != shown_)
        build(tab);
}

void HealthScreen::build(HealthTab tab)
{
    // The old page is deleted before the new one is added, so the column holds only the picker and
    // one page. On the first build content_ is null, and deleting null does nothing.
    delete content_;
    shown_ = tab;
    // The tabs' own views come with the report screens and the performance tests.
    content_ = new TitleScreen(HealthTabs::title(tab));
    static_cast<QVBoxLayout*>(layout())->addWidget(content_, 1);
}
