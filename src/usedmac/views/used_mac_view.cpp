/*
 * Puts the inspection screen together: a fixed-width step list on the left and one pane on the
 * right, which is the start screen, the summary or a StepCard for the current step, as
 * UsedMacModel::pane says. The StepList shows progress, marks automatic and hands-on steps, and
 * highlights the entry of the current pane; its clicks call the model rather than switching panes
 * themselves. Model and health changes reach refresh through one CoalescedCall, which updates the
 * list every time but builds a new pane only when the pane kind, or the step of a step pane, has
 * changed. Showing and hiding the screen enter and leave the current step in the model.
 */
#include "usedmac/views/used_mac_view.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/glass.h"
#include "kit/views/hairline.h"
#include "kit/views/kit_text.h"
#include "kit/views/rounded_path.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "shell/navigation.h"
#include "usedmac/views/status_icon.h"
#include "usedmac/views/step_card.h"
#include "usedmac/views/used_mac_start.h"
#include "usedmac/views/used_mac_summary.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The steps whose results the automatic checks may fill.
bool automatic(UsedStep step)
{
    // This list only picks the marker each step gets in the step list; it changes no results.
    switch (step) {
    case UsedStep::info:
    case UsedStep::lock:
    case UsedStep::battery:
    case UsedStep::wireless:
    case UsedStep::thermal:
        return true;
    default:
        return false;
    }
}

QString resultIcon(StepResult result)
{
    switch (result) {
    case StepResult::pass:
        return QStringLiteral("checkmark.circle.fill");
    case StepResult::fail:
        return QStringLiteral("xmark.octagon.fill");
    case StepResult::skip:
        return QStringLiteral("arrow.uturn.right.circle");
    case StepResult::none:
        break;
    }
    // Any result the switch does not return for, including none, gets the empty circle.
    return QStringLiteral("circle");
}

Tone resultTone(StepResult result)
{
    switch (result) {
    case StepResult::pass:
        return Theme::green2();
    case StepResult::fail:
        return Tone::pair(Theme::red(), QColor(255, 122, 115));
    default:
        // Skip and none share the idle tone.
        return UsedMacTones::idle();
    }
}

} // namespace

// --- Entries

StepListEntry::StepListEntry(const QString& icon, const QString& title)
{
    // A preferred vertical policy lets the entry grow when its title wraps to a second line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // a long name takes two lines
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 4, 10, 5);
    line->setSpacing(8);
    icon_ = new SymbolLabel(icon, 12, Tone::accent());
    icon_->setFrameWidth(14);
    line->addWidget(icon_, 0, Qt::AlignVCenter);
    // Every name at one size: a long one takes a second line.
    TextStyle style{12.5, QFont::Normal, Tone::primaryText()};
    style.wrap = true;
    style.maxLines = 2;
    title_ = new TextLabel(QString(), style);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(title_, 1, Qt::AlignVCenter);
    setTitle(title);
    setCursor(Qt::PointingHandCursor);
}

void StepListEntry::setTitle(const QString& title)
{
    title_->setText(title);
    // The accessible name is the title flattened to one line, so a wrapped name still reads as
    // one.
    setAccessibleName(KitText::oneLine(title));
}

void StepListEntry::setMarker(const QString& symbol, const Tone& tone, const QString& help)
{
    // The marker is made on the first call and added at the end of the row, after the title; later
    // calls only change its symbol, tone and tooltip.
    if (!marker_) {
        marker_ = new SymbolLabel(symbol, 9, tone);
        // This cast holds because the constructor made this widget's layout a QHBoxLayout.
        static_cast<QHBoxLayout*>(layout())->addWidget(marker_, 0, Qt::AlignVCenter);
    }
    marker_->setSymbol(symbol);
    marker_->setTone(tone);
    KitText::setPlainToolTip(marker_, help);
}

void StepListEntry::setHighlighted(bool on)
{
    // An unchanged value returns early, saving a restyle and repaint on every refresh.
    if (highlighted_ == on)
        return;
    highlighted_ = on;
    TextStyle style = title_->style();
    style.weight = on ? QFont::DemiBold : QFont::Normal;
    // A highlighted entry gets a green demibold title over a pale green rounded fill drawn in
    // paintEvent.
    style.tone = on ? Tone(Theme::green()) : Tone::primaryText();
    title_->setStyle(style);
    update();
}

void StepListEntry::paintEvent(QPaintEvent*)
{
    if (!highlighted_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::green();
    fill.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(roundedPath(QRectF(rect()), 8));
}

// --- The left column

StepList::StepList(UsedMacModel& um, const HealthModel& health, QWidget* parent)
    : QWidget(parent), um_(um), health_(health)
{
    setFixedWidth(222);
    auto* glass = new GlassFrame(22, 0.55, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(glass);
    auto* column = new QVBoxLayout(glass);
    column->setContentsMargins(4, 12, 4, 12);
    column->setSpacing(0);

    progress_ = new TextLabel(QString(), 12, QFont::DemiBold, Tone::mutedText());
    progress_->setContentsMargins(10, 0, 10, 0);
    column->addWidget(progress_);
    column->addSpacing(6);

    start_ = new StepListEntry(QStringLiteral("bolt.fill"), L("Bắt đầu · tự động"));
    connect(start_, &QAbstractButton::clicked, this, [this] { um_.openStart(); });
    column->addWidget(start_);
    for (UsedStep step : UsedSteps::allCases()) {
        auto* entry = new StepListEntry(QStringLiteral("circle"), QString());
        if (automatic(step))
            entry->setMarker(QStringLiteral("bolt.fill"), Tone::accent().faded(0.7), L("Tự động"));
        else
            entry->setMarker(QStringLiteral("hand.tap.fill"), Tone(Theme::orange()).faded(0.8),
                             L("Cần bạn thử"));
        connect(entry, &QAbstractButton::clicked, this, [this, step] { um_.go(step); });
        column->addWidget(entry);
        steps_.append(entry);
    }
    column->addSpacing(6);
    column->addWidget(new Hairline(Tone::divider(), Qt::Horizontal));
    column->addSpacing(6);
    summary_ = new StepListEntry(QStringLiteral("doc.text.fill"), L("Tổng kết & phiếu PDF"));
    // The summary goes out as a signal, so UsedMacView can leave the current step before
    // switching.
    connect(summary_, &QAbstractButton::clicked, this, &StepList::summaryChosen);
    column->addWidget(summary_);
    column->addStretch(1);
    refresh();
}

void StepList::refresh()
{
    // The count shows done steps over kUsedStepCount.
    progress_->setText(L("%@/%@ bước", um_.doneCount(), kUsedStepCount));
    const UsedPane pane = um_.pane();
    start_->setHighlighted(pane == UsedPane::start);
    summary_->setHighlighted(pane == UsedPane::summary);
    for (qsizetype i = 0; i < steps_.size(); ++i) {
        // steps_ was filled in allCases order, so index i is that step.
        const UsedStep step = UsedSteps::allCases()[size_t(i)];
        const StepResult result = um_.rec(step).result;
        steps_[i]->setTitle(UsedSteps::title(step, health_.report().machine));
        steps_[i]->icon()->setSymbol(resultIcon(result));
        steps_[i]->icon()->setTone(resultTone(result));
        // At most one step entry is highlighted, and none unless the pane is a step card.
        steps_[i]->setHighlighted(pane == UsedPane::step && um_.step() == step);
    }
}

// --- The screen

UsedMacView::UsedMacView(const UsedMacModels& models, UrlOpener open, QWidget* parent)
    : QWidget(parent), models_(models), um_(models.um), open_(std::move(open)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    list_ = new StepList(um_, models_.health);
    connect(list_, &StepList::summaryChosen, this, [this] {
        // The current step is left before the pane changes, so its tests stop first.
        um_.leave(um_.step());
        um_.setShowSummary(true);
    });
    row->addWidget(list_);
    paneBox_ = new QVBoxLayout;
    paneBox_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(paneBox_, 1);

    connect(&um_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&models_.health, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Builds the first pane and records which one it is, for refresh to compare against.
    placePane();
}

void UsedMacView::refresh()
{
    list_->refresh();
    // Nothing is rebuilt when only results changed; a step pane is rebuilt when the step changes
    // too.
    if (um_.pane() != pane_ || (pane_ == UsedPane::step && um_.step() != paneStep_)) {
        // A pane shown anew starts without the line an earlier one left.
        models_.navigation.setNote({});
        placePane();
    }
}

// The right pane is made anew for what it shows; the old one goes after this turn of the loop.
void UsedMacView::placePane()
{
    if (paneWidget_) {
        // Hiding and taking the old pane out of the layout removes it from the screen at once,
        // though deletion waits.
        paneWidget_->hide();
        paneBox_->removeWidget(paneWidget_);
        paneWidget_->deleteLater();
    }
    pane_ = um_.pane();
    paneStep_ = um_.step();
    switch (pane_) {
    case UsedPane::start:
        paneWidget_ = new UsedMacStart(models_.health, models_.navigation, um_, models_.monitor);
        break;
    case UsedPane::summary:
        paneWidget_ = new UsedMacSummary(models_.health, models_.navigation, um_, models_.store, open_);
        break;
    case UsedPane::step:
        paneWidget_ = new StepCard(models_, paneStep_, open_);
        break;
    }
    paneBox_->addWidget(paneWidget_);
}

void UsedMacView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back to a step card starts that step's tests again.
    if (!event->spontaneous() && um_.pane() == UsedPane::step)
        um_.enter(um_.step());
}

void UsedMacView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Leaving happens only when the program hides the screen, not on a hide from the window
    // system, and it also closes the colour test window.
    if (!event->spontaneous()) {
        um_.leave(um_.step());
        um_.colorTestWindow().closeCurrent();
    }
}
