/*
 * Lays out the main window: a pastel background holding the sidebar beside a column of toolbar and
 * screen area, with a save-failure notice floating over the area's foot. Navigation changes are
 * coalesced into route(), which rebuilds the screen view through the page registry only when the
 * state's screen differs from the one built. The area's event filter and the notice's refreshed
 * signal both call placeNotice, keeping the notice on the area's inner bottom edge.
 */
#include "shell/views/root_view.h"

#include "kit/coalesced_call.h"
#include "kit/views/pastel_background.h"
#include "shell/app_state.h"
#include "shell/views/save_failure_notice.h"
#include "shell/views/sidebar.h"
#include "shell/views/toolbar.h"

#include <QEvent>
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

    // built_ records which screen screenView_ shows, for route() to compare against.
    built_ = context_.state.screen();
    screenView_ = context_.pages.makeScreen(built_, context_);
    areaBox->addWidget(screenView_);
    connect(&context_.state.navigation(), &Observable::changed, routeLater_, &CoalescedCall::request);

    // Laid over the foot of whichever screen is open, so no screen loses its room to it.
    saveFailures_ =
        new SaveFailureNotice(context_.state.saveFailures(), SaveFailureNotice::Style::floating, background);
    connect(saveFailures_, &SaveFailureNotice::refreshed, this, &RootView::placeNotice);
    area_->installEventFilter(this);
}

bool RootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeNotice();
    return QWidget::eventFilter(watched, event);
}

void RootView::placeNotice()
{
    // The notice's own edges on the screen's, its shadow reaching into the margins around it.
    const QRect inner = area_->geometry().marginsRemoved(area_->layout()->contentsMargins());
    const QMargins shadow = saveFailures_->layout()->contentsMargins();
    const int width = inner.width() + shadow.left() + shadow.right();
    const int height = saveFailures_->heightForWidth(width);
    saveFailures_->setGeometry(inner.left() - shadow.left(), inner.bottom() + 1 + shadow.bottom() - height,
                               width, height);
    // Kept above the screen view, which route() adds to the area after the notice exists.
    saveFailures_->raise();
}

void RootView::route()
{
    const Screen screen = context_.state.screen();
    // Repeated navigation to the open screen keeps its view and state.
    if (screen == built_ && screenView_)
        return;
    // The old view is deleted before the new one is built, so only one screen view exists at a
    // time.
    delete screenView_;
    built_ = screen;
    screenView_ = context_.pages.makeScreen(screen, context_);
    area_->layout()->addWidget(screenView_);
}
