/*
 * Builds the popover's column once, keeping pointers to every piece it later rewrites, then fills
 * them from figures read off the state, the monitor and the defaults. Changes from the state, its
 * junk model, its tools and the monitor go to changed(): while visible they request one coalesced
 * refresh, while hidden they only set stale_, which showEvent or the host's refreshIfStale clear
 * by refreshing. refresh reads DashboardFigures and LiveFigures and hands them to showFigures,
 * which sets texts, tones and visibility on the widgets built in the constructor and creates none.
 */
#include "shell/views/popover_view.h"

#include "foundation/lang.h"
#include "foundation/maker_links.h"
#include "kit/coalesced_call.h"
#include "kit/maker_site.h"
#include "kit/pastel_layout.h"
#include "kit/rel_day.h"
#include "kit/theme.h"
#include "kit/views/big_ring.h"
#include "kit/views/capsule_button.h"
#include "kit/views/glass.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/logo_mark.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "kit/views/underlay.h"
#include "monitor/monitor.h"
#include "shell/app_state.h"
#include "shell/views/alert_lines.h"
#include "shell/views/save_failure_notice.h"
#include "tools/tools_model.h"
#include "ui/popover_rules.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The host sizes the popup from this width and the height the content needs at it, so wrapping
// lines make the popover taller, not wider.
constexpr int kPopoverWidth = 340;
constexpr int kLiveCards = 4;  // CPU, memory, heat, network
constexpr int kStatusRows = 6; // the sixth, the battery, only with a charge reading

// The divider tone faded by 0.5, shared by the hairlines between status rows and the rule above
// the footer.
Tone dividerTone()
{
    return Tone::divider().faded(0.5);
}

// The colour for status values flagged warn and for a last message that refuses.
Tone warnTone()
{
    return Tone::pair(QColor(199, 119, 0), QColor::fromRgbF(1.0f, 0.72f, 0.30f));
}

} // namespace

PopoverView::PopoverView(AppState& state, Monitor* monitor, const UserDefaults& defaults, Actions actions,
                         HealthWatch* watch, QWidget* parent)
    : QWidget(parent), state_(state), monitor_(monitor), defaults_(defaults), actions_(std::move(actions)),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    // Paired with Underlay::paintHosted, which paintEvent calls after its own base and tint.
    Underlay::makePaintingHost(this);
    setFixedWidth(kPopoverWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new LogoMark(24));
    header->addWidget(new TextLabel(L("{app}"), 14, QFont::Bold, Tone::grey(0.1, 0.896)));
    header->addWidget(new TextLabel(L("{by}"), 12, QFont::Normal, Tone::grey(0.5, 0.56)));
    header->addStretch(1);
    column->addLayout(header);

    // Score and verdict.
    auto* scoreRow = new QHBoxLayout;
    scoreRow->setSpacing(14);
    // Only a starting value: showFigures resets both the ring's fill and its figure on every
    // refresh.
    const ScoreRing ring = scoreRing(state_.score());
    ring_ = new BigRing(ring.fill, 76, 8, ring.figure, QStringLiteral("/ 100"));
    scoreRow->addWidget(ring_);
    auto* verdictBox = new QVBoxLayout;
    verdictBox->setSpacing(3);
    verdictBox->addStretch(1);
    TextStyle verdictStyle{15, QFont::DemiBold, Tone::grey(0.1, 0.896)};
    verdictStyle.minScale = 0.8;
    verdict_ = new TextLabel(QString(), verdictStyle);
    verdictBox->addWidget(verdict_);
    TextStyle careStyle{12, QFont::Normal, Tone::grey(0.45, 0.602)};
    careStyle.wrap = true;
    careLine_ = new TextLabel(QString(), careStyle);
    verdictBox->addWidget(careLine_);
    verdictBox->addStretch(1);
    scoreRow->addLayout(verdictBox, 1);
    column->addLayout(scoreRow);

    // Current health alerts; no room at all without any.
    if (watch) {
        alerts_ = new AlertLines(*watch);
        column->addWidget(alerts_);
    }
    // The same for the state that could not be saved.
    saveFailures_ = new SaveFailureNotice(state_.saveFailures(), SaveFailureNotice::Style::inline_);
    column->addWidget(saveFailures_);

    // Live figures.
    auto* live = new QHBoxLayout;
    live->setSpacing(8);
    // Made in order CPU, memory, heat, network; showFigures relies on the heat card being at index
    // 2.
    for (int i = 0; i < kLiveCards; ++i)
        live->addWidget(makeMini(), 1);
    column->addLayout(live);

    // Status list.
    auto* list = new GlassFrame(14, 0.6);
    auto* listBox = new QVBoxLayout(list);
    listBox->setContentsMargins(12, 0, 12, 0);
    listBox->setSpacing(0);
    // makeRow sees rows_ still empty for the first row, since the append happens after it returns,
    // so only that row gets no hairline above it.
    for (int i = 0; i < kStatusRows; ++i)
        rows_.append(makeRow(list));
    column->addWidget(list);

    // Quick clean and open.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Its title comes from showFigures, which reflects whether cleaning is running and how much
    // junk is known.
    quickClean_ = new GreenButton(QString(), true);
    // Quick clean goes straight to the state rather than through the host's actions, so the
    // popover is not closed for it.
    connect(quickClean_, &QAbstractButton::clicked, this, [this] { state_.quickClean(); });
    buttons->addWidget(quickClean_);
    auto* open = new CapsuleButton(L("Mở {app}"), CapsuleStyle::openApp());
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // runAction skips an action the host left empty.
    connect(open, &QAbstractButton::clicked, this, [this] { runAction(actions_.openApp); });
    buttons->addWidget(open, 1);
    column->addLayout(buttons);

    // Last message.
    TextStyle messageStyle{11, QFont::Normal, Tone::accent()};
    messageStyle.wrap = true;
    message_ = new TextLabel(QString(), messageStyle);
    message_->hide();
    column->addWidget(message_);

    column->addWidget(new Hairline(dividerTone()));

    // Footer.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    // One key sequence feeds both the tooltip text and the QShortcut below, so the shown key and
    // the working key cannot differ.
    const QKeySequence settingsKey(Qt::CTRL | Qt::Key_Comma);
    auto* settings = new TextButton(9, 6, 9, 0.6);
    settings->addSymbol(QStringLiteral("gearshape"), 11.5, Tone::grey(0.25, 0.77));
    settings->addText(L("Cài đặt…"), TextStyle{11.5, QFont::Medium, Tone::grey(0.25, 0.77)});
    settings->setHelp(L("Cài đặt…") + QStringLiteral("  ") + settingsKey.toString(QKeySequence::NativeText));
    connect(settings, &QAbstractButton::clicked, this, [this] { runAction(actions_.openSettings); });
    footer->addWidget(settings);
    footer->addStretch(1);
    const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
    auto* quit = new TextButton(9, 6, 9, 0.6);
    const Tone ink = Tone::grey(0.15, 0.854);
    quit->addSymbol(QStringLiteral("power"), 11, ink);
    quit->addText(L("Thoát {app}"), TextStyle{11.5, QFont::DemiBold, ink});
    TextStyle keyStyle{10.5, QFont::Medium, Tone::grey(0.5, 0.56)};
    keyStyle.monospace = true;
    quit->addText(quitKey.toString(QKeySequence::NativeText), keyStyle);
    quit->setHelp(L("Tắt hẳn {app}, kể cả biểu tượng trên thanh menu") + QStringLiteral("  ") +
                  quitKey.toString(QKeySequence::NativeText));
    connect(quit, &QAbstractButton::clicked, this, [this] { runAction(actions_.quit); });
    footer->addWidget(quit);
    column->addLayout(footer);

    // The maker's site on a line of its own: the two buttons with their shortcut leave no room
    // beside them for the whole address.
    auto* site = new TextButton(0, 0);
    site->addText(PopoverRules::siteHost(makerSiteURL()),
                  TextStyle{10.5, QFont::Normal, Tone::grey(0.5, 0.56)});
    site->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    site->setCursor(Qt::PointingHandCursor);
    connect(site, &QAbstractButton::clicked, this, [] { MakerSite::open(); });
    // Cancels half of the column's 12-point spacing, so the site line sits 6 points under the
    // footer.
    column->addSpacing(-6);
    column->addWidget(site, 0, Qt::AlignHCenter);

    // The shortcuts work while the popover has the keyboard.
    auto* settingsShortcut = new QShortcut(settingsKey, this);
    // Active only while focus is inside this view, so the keys do nothing elsewhere in the
    // application.
    settingsShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // Clicking the button runs the same handler as a mouse click on it, closing the popover
    // through the host's action.
    connect(settingsShortcut, &QShortcut::activated, settings, &QAbstractButton::click);
    auto* quitShortcut = new QShortcut(quitKey, this);
    quitShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(quitShortcut, &QShortcut::activated, quit, &QAbstractButton::click);

    // Each source funnels into changed(); the tools and monitor connections are made only when
    // they exist.
    connect(&state_, &Observable::changed, this, &PopoverView::changed);
    connect(&state_.junkModel(), &Observable::changed, this, &PopoverView::changed);
    if (state_.tools())
        connect(state_.tools(), &Observable::changed, this, &PopoverView::changed);
    if (monitor_)
        connect(monitor_, &Monitor::changed, this, &PopoverView::changed);
    // Filled before the first show so the host can measure real content.
    refresh();
}

void PopoverView::changed()
{
    // Hidden, the popover only remembers that it is behind; it catches up when shown.
    if (isVisible())
        refreshLater_->request();
    else
        stale_ = true;
}

void PopoverView::refreshIfStale()
{
    // Clears nothing itself: refresh resets stale_.
    if (stale_)
        refresh();
}

void PopoverView::showEvent(QShowEvent* event)
{
    // When the host has already called refreshIfStale before measuring, stale_ is false here and
    // nothing is read twice.
    refreshIfStale();
    QWidget::showEvent(event);
}

QWidget* PopoverView::makeMini()
{
    auto* card = new GlassFrame(10, 0.6);
    // Ignored width makes the cards share the row by their stretch of 1 alone, whatever the length
    // of their texts.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(8, 6, 8, 6);
    box->setSpacing(1);
    auto* label = new TextLabel(QString(), TextStyle{10, QFont::Medium, Tone::grey(0.5, 0.56)});
    TextStyle valueStyle{12.5, QFont::DemiBold, Tone::grey(0.12, 0.8792)};
    valueStyle.minScale = 0.6;
    auto* value = new TextLabel(QString(), valueStyle);
    box->addWidget(label);
    box->addWidget(value);
    // Appended in creation order, the same order as the row, so minis_[2] is the heat card.
    minis_.append({card, label, value});
    return card;
}

PopoverView::StatusRow PopoverView::makeRow(QWidget* list)
{
    // Zero-initialised so divider stays null for the first row; showFigures checks it before
    // touching it.
    StatusRow r{};
    if (!rows_.isEmpty()) {
        r.divider = new Hairline(dividerTone());
        list->layout()->addWidget(r.divider);
    }
    r.row = new QWidget;
    auto* box = new QHBoxLayout(r.row);
    box->setContentsMargins(0, 7, 0, 7);
    r.label = new TextLabel(QString(), 12.5, QFont::Normal, Tone::grey(0.2, 0.812));
    r.value = new TextLabel(QString(), 12.5, QFont::DemiBold, Tone::grey(0.08, 0.9128));
    box->addWidget(r.label);
    box->addStretch(1);
    box->addWidget(r.value);
    list->layout()->addWidget(r.row);
    return r;
}

void PopoverView::runAction(const std::function<void()>& action)
{
    if (action)
        action();
}

void PopoverView::refresh()
{
    stale_ = false;
    // With no monitor the live figures are default-constructed.
    showFigures(DashboardFigures::read(state_.health(), state_.junkModel(), *state_.tools(), state_.todos(),
                                       defaults_),
                monitor_ ? LiveFigures::read(*monitor_) : LiveFigures());
}

void PopoverView::showFigures(const DashboardFigures& d, const LiveFigures& live)
{
    const ScoreRing ring = scoreRing(d.score);
    ring_->setValue(ring.fill);
    ring_->setTexts(ring.figure, QStringLiteral("/ 100"));
    verdict_->setText(PopoverRules::verdict(d.score, d.todos));
    // An empty verdict is hidden so it takes no room above the care line.
    verdict_->setVisible(!verdict_->text().isEmpty());
    careLine_->setText(PopoverRules::careLine(d.score, d.firstScan, d.batteryPresent, relDay(d.lastCare)));

    // The heat card is the third: it goes away when there is neither a temperature nor a fan.
    const QList<PopoverRules::Mini> cards = PopoverRules::liveCards(live);
    // Four cards means a heat card was given; without it liveCards returns three.
    const bool heat = cards.size() == kLiveCards;
    for (int i = 0; i < kLiveCards; ++i) {
        // With three cards: slots 0 and 1 take cards 0 and 1, slot 2 (heat) is hidden, and slot 3
        // takes card 2, the network.
        const int from = !heat && i == kLiveCards - 1 ? i - 1 : i;
        const bool shown = heat || i != 2;
        minis_[i].card->setVisible(shown);
        if (shown) {
            minis_[i].label->setText(cards[from].label);
            minis_[i].value->setText(cards[from].value);
        }
    }

    const QList<PopoverRules::Line> lines = PopoverRules::statusLines(d, live);
    for (int i = 0; i < kStatusRows; ++i) {
        // Rows past the lines given are hidden with their hairlines; five lines hide row 5 and the
        // divider above it.
        const bool shown = i < lines.size();
        rows_[i].row->setVisible(shown);
        if (rows_[i].divider)
            rows_[i].divider->setVisible(shown);
        if (!shown)
            continue;
        rows_[i].label->setText(lines[i].label);
        rows_[i].value->setText(lines[i].value);
        // Set on every refresh so a value that stops warning goes back to the normal grey.
        rows_[i].value->setTone(lines[i].warn ? warnTone() : Tone::grey(0.08, 0.9128));
    }

    quickClean_->setTitle(PopoverRules::quickCleanTitle(d.cleaning, d.knownJunk));
    message_->setText(d.lastMessage);
    message_->setTone(d.lastMessageRefuses ? warnTone() : Tone::accent());
    // Hidden while there is no message, so it takes no room under the buttons.
    message_->setVisible(!d.lastMessage.isEmpty());
}

void PopoverView::paintEvent(QPaintEvent*)
{
    // An opaque base stands in for the popover's material, then the tint of the panel.
    QPainter p(this);
    // Both fills cover the whole view: an opaque pastel base for the appearance, then a
    // translucent tint that differs between dark and light.
    const bool dark = Ink::dark();
    p.fillRect(rect(), Pastel::base(dark));
    p.fillRect(rect(),
               dark ? QColor::fromRgbF(0.20f, 0.185f, 0.17f, 0.2875f) : QColor::fromRgbF(1, 1, 1, 0.25f));
    Underlay::paintHosted(this, p);
}
