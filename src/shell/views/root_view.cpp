#include "shell/views/root_view.h"

#include "kit/coalesced_call.h"
#include "kit/views/pastel_background.h"
#include "shell/app_state.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RootView::RootView(const ScreenContext& context, QWidget* parent)
    : QWidget(parent), context_(context), routeLater_(new CoalescedCall([this] { route(); }, this))
{
    setMinimumSize(kMinWidth, kMinHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new PastelBackground;
    outer->addWidget(background);

    auto* mainRow = new QHBoxLayout(background);
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(0);
    sidebar_ = new Sidebar(context_.state);
    mainRow->addWidget(sidebar_);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    toolbar_ = new Toolbar(context_.state, context_.prefs);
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

    built_ = context_.state.screen();
    screenView_ = context_.pages.makeScreen(built_, context_);
    areaBox->addWidget(screenView_);
    connect(&context_.state.navigation(), &Observable::changed, routeLater_, &CoalescedCall::request);
}

void RootView::route()
{
    const Screen screen = context_.state.screen();
    if (screen == built_ && screenView_)
        return;
    delete screenView_;
    built_ = screen;
    screenView_ = context_.pages.makeScreen(screen, context_);
    area_->layout()->addWidget(screenView_);
}
