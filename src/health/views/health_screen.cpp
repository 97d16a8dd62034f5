/*
 * Keeps the segmented picker and the shown tab's content in step with the navigation state's
 * health tab, rebuilding the content through the registry when the tab changes.
 */
#include "health/views/health_screen.h"

#include "kit/coalesced_call.h"
#include "kit/views/segmented.h"
#include "shell/navigation.h"
#include "ui/screen_route.h"

#include <QVBoxLayout>

HealthScreen::HealthScreen(const ScreenContext& context, QWidget* parent)
    : QWidget(parent), context_(context), followLater_(new CoalescedCall([this] { follow(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    picker_ = new Segmented(ScreenRoute::tabTitles(), ScreenRoute::tabIndex(context_.navigation.healthTab()));
    // A pick only sets the navigation state; the content follows through follow(), like a change
    // made anywhere else.
    connect(picker_, &Segmented::picked, this,
            [this](int i) { context_.navigation.setHealthTab(ScreenRoute::tabAt(i)); });
    column->addWidget(picker_, 0, Qt::AlignLeft);
    build(context_.navigation.healthTab());
    connect(&context_.navigation, &Observable::changed, followLater_, &CoalescedCall::request);
}

void HealthScreen::follow()
{
    const HealthTab tab = context_.navigation.healthTab();
    picker_->setSelected(ScreenRoute::tabIndex(tab));
    // The picker is always resynced, but the content is rebuilt only for a different tab, so other
    // navigation changes keep the current tab's widgets and their state.
    if (tab != shown_)
        build(tab);
}

void HealthScreen::build(HealthTab tab)
{
    // The old content is deleted before the new one is made; the guarded pointer is null if it is
    // already gone, and deleting null does nothing.
    delete content_;
    shown_ = tab;
    content_ = context_.pages.makeHealthTab(tab, context_);
    // Stretch 1 lets the content take the height under the picker.
    static_cast<QVBoxLayout*>(layout())->addWidget(content_, 1);
}
