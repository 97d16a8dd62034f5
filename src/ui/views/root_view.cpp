/*
 * Lays out the main window's body: a pastel background holding the sidebar beside a column with
 * the toolbar above a content area. The content area holds one screen widget, which makeScreen
 * builds for AppState's current screen. State changes are coalesced into route(), which rebuilds
 * that widget only when the screen has changed.
 */
#include "ui/views/root_view.h"

#include "security/views/lock_view.h"
#include "security/views/security_view.h"
#include "shell/app_state.h"
#include "ui/coalesced_call.h"
#include "ui/screen_route.h"
#include "ui/views/health_screen.h"
#include "ui/views/home_view.h"
#include "ui/views/pastel_background.h"
#include "ui/views/sidebar.h"
#include "ui/views/title_screen.h"
#include "ui/views/toolbar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RootView::RootView(AppState& state, Prefs& prefs, const UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), state_(state), defaults_(defaults),
      routeLater_(new CoalescedCall([this] { route(); }, this))
{
    setMinimumSize(kMinWidth, kMinHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new PastelBackground;
    outer->addWidget(background);

    auto* mainRow = new QHBoxLayout(background);
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(0);
    sidebar_ = new Sidebar(state_);
    mainRow->addWidget(sidebar_);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    toolbar_ = new Toolbar(state_, prefs);
    auto* toolbarBox = new QVBoxLayout;
    toolbarBox->setContentsMargins(24, 9, 24, 14);
    toolbarBox->addWidget(toolbar_);
    column->addLayout(toolbarBox);

    area_ = new QWidget;
    auto* areaBox = new QVBoxLayout(area_);
    areaBox->setContentsMargins(24, 0, 24, 22);
    areaBox->setSpacing(0);
    column->addWidget(area_, 1);
    mainRow->addLayout(column, 1);

    // built_ records which screen the current page was made for, so route() can tell whether a
    // rebuild is needed.
    built_ = state_.screen();
    screenView_ = makeScreen(built_);
    areaBox->addWidget(screenView_);
    connect(&state_, &Observable::changed, routeLater_, &CoalescedCall::request);
}

void RootView::route()
{
    const Screen screen = state_.screen();
    // Returning early keeps the current page and its state when a state change does not switch the
    // screen.
    if (screen == built_ && screenView_)
        return;
    // The old page is deleted before the new one is added, so the area always holds a single page.
    delete screenView_;
    built_ = screen;
    screenView_ = makeScreen(screen);
    area_->layout()->addWidget(screenView_);
}

QWidget* RootView::makeScreen(Screen screen)
{
    // Each listed body gets its own view; titleOnly breaks out to the title-only fallback below.
    switch (ScreenRoute::body(screen)) {
    case ScreenBody::home:
        return new HomeView(state_, state_.monitor(), defaults_);
    case ScreenBody::health:
        return new HealthScreen(state_);
    case ScreenBody::lock:
        // lock() and security() are dereferenced, so AppState must provide these models when their
        // screens are shown.
        return new LockView(state_, *state_.lock());
    case ScreenBody::security:
        return new SecurityView(state_, *state_.security());
    case ScreenBody::titleOnly:
        break;
    }
    return new TitleScreen(Screens::title(screen));
}
