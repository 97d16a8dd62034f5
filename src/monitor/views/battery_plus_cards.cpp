/*
 * Builds the battery tab's extra cards and keeps them in step with the battery report and the
 * health watch's notify setting. The constructor lays out the widgets and wires them once, then
 * calls setBattery. setBattery recomputes BatteryPlusFigures and pushes every text, tone and bar
 * state into the existing labels, so it can run again for each new report. makeBatteryPlusCards
 * ties the health model's change signal to setBattery, and the switch and the watch stay in step
 * through two connections that mirror each other.
 */
#include "monitor/views/battery_plus_cards.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/theme.h"
#include "kit/views/bar.h"
#include "kit/views/card.h"
#include "kit/views/mini_switch.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "shell/health_watch.h"
#include "ui/views/screen_registry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A bold figure label that may shrink to 60% of its size to fit its card.
TextLabel* figure(qreal size, const Tone& tone)
{
    TextStyle style{size, QFont::Bold, tone};
    style.minScale = 0.6;
    return new TextLabel(QString(), style);
}

// A wrapping note in muted text; the charger card caps its note at two lines.
TextLabel* note(qreal size, int maxLines = 0)
{
    TextStyle style{size, QFont::Normal, Tone::mutedText()};
    style.wrap = true;
    style.maxLines = maxLines;
    return new TextLabel(QString(), style);
}

// A maximum vertical size policy keeps a card at its content height instead of stretching it.
Card* card(const QString& title)
{
    auto* c = new Card(18);
    c->addWidget(new CardTitle(title));
    c->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return c;
}

} // namespace

BatteryPlusCards::BatteryPlusCards(const BatteryInfo& battery, HealthWatch& watch,
                                   std::function<void()> openChat, QWidget* parent)
    : QWidget(parent), watch_(watch)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    Card* cycles = card(L("Chu kỳ sạc"));
    cycles_ = figure(28, Tone::primaryText());
    cycleSub_ = note(12.5);
    bar_ = new Bar(0, Theme::green2());
    cycles->addWidget(cycles_);
    cycles->addWidget(cycleSub_);
    cycles->addWidget(bar_);
    Card* condition = card(L("Apple đánh giá pin"));
    verdict_ = figure(22, Tone::level(Level::ok));
    condition_ = note(12);
    condition->addWidget(verdict_);
    condition->addWidget(condition_);
    Card* charger = card(L("Bộ sạc đang cắm"));
    watts_ = figure(22, Tone::primaryText());
    adapter_ = note(12, 2);
    charger->addWidget(watts_);
    charger->addWidget(adapter_);
    // The three cards share equal stretch and align to the top, so a taller card does not stretch
    // the others.
    for (Card* c : {cycles, condition, charger})
        row->addWidget(c, 1, Qt::AlignTop);
    column->addLayout(row);

    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(10);
    // The switch starts from the watch's current setting.
    switch_ = new MiniSwitch(watch_.notify(), L("Nhắc tôi khi pin cần thay (thông báo trên máy)"));
    switchRow->addWidget(switch_);
    switchRow->addStretch(1);
    column->addLayout(switchRow);

    shop_ = new ZaloCard(QStringLiteral("battery.100.bolt"), L("Thay pin tại Quenmart"), QString(),
                         L("Nhắn Zalo Quenmart"));
    shop_->setChatOpener(std::move(openChat));
    column->addWidget(shop_);

    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        // Only a real change is written, so the watch's change signal, which sets the switch back
        // to the same value, does not cause a second write.
        if (watch_.notify() != on)
            watch_.setNotify(on);
    });
    // Keeps the switch in step when the setting changes from somewhere else.
    connect(&watch_, &Observable::changed, this, [this] { switch_->setOn(watch_.notify()); });
    // Fills every label before the widget is first shown.
    setBattery(battery);
}

void BatteryPlusCards::setBattery(const BatteryInfo& battery)
{
    figures_ = BatteryPlusFigures::make(battery);
    cycles_->setText(figures_.cycles);
    cycleSub_->setText(figures_.cycleSub);
    // Without a ratio the bar is hidden and its value is set to 0.
    bar_->setVisible(figures_.ratio.has_value());
    bar_->setValue(figures_.ratio.value_or(0));
    // The bar turns orange when the figures flag the ratio as high, and is green otherwise.
    bar_->setColor(figures_.ratioHigh ? Tone(Theme::orange()) : Tone(Theme::green2()));
    verdict_->setText(figures_.verdict);
    verdict_->setTone(Tone::level(figures_.verdictLevel));
    condition_->setText(figures_.condition);
    watts_->setText(figures_.watts);
    adapter_->setText(figures_.adapterDetail);
    // The card title is passed again because setTexts sets both texts together.
    shop_->setTexts(L("Thay pin tại Quenmart"), figures_.shopText);
}

BatteryPlusCards* makeBatteryPlusCards(const ScreenContext& context)
{
    HealthModel& health = context.health;
    auto* cards = new BatteryPlusCards(health.report().battery, context.watch, context.openShopChat);
    // cards is the context object, so the connection ends when the cards are destroyed; health is
    // captured by reference.
    QObject::connect(&health, &Observable::changed, cards,
                     [cards, &health] { cards->setBattery(health.report().battery); });
    return cards;
}
