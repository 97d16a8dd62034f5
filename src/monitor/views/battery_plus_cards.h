#pragma once

#include "monitor/battery_plus_rules.h"

#include <QWidget>

#include <functional>

class Bar;
class CoalescedCall;
class HealthWatch;
class MiniSwitch;
class TextLabel;
class ZaloCard;
struct BatteryInfo;
struct ScreenContext;

// The battery tab's extra cards: charge cycles against the model's rating, the system's battery
// condition, the charger plugged in, the notification switch (all health alerts, labelled as the
// battery reminder) and the shop's battery card.
class BatteryPlusCards : public QWidget {
    Q_OBJECT
public:
    // openChat: what the shop card's button does (the screen context's openShopChat).
    BatteryPlusCards(const BatteryInfo& battery, HealthWatch& watch, std::function<void()> openChat = {},
                     QWidget* parent = nullptr);

    // Shows another report's battery in place.
    void setBattery(const BatteryInfo& battery);

    const BatteryPlusFigures& figures() const { return figures_; }
    TextLabel* cyclesLabel() const { return cycles_; }
    TextLabel* cycleSubLabel() const { return cycleSub_; }
    Bar* cycleBar() const { return bar_; }
    TextLabel* verdictLabel() const { return verdict_; }
    TextLabel* conditionLabel() const { return condition_; }
    TextLabel* wattsLabel() const { return watts_; }
    TextLabel* adapterLabel() const { return adapter_; }
    MiniSwitch* notifySwitch() const { return switch_; }
    ZaloCard* shopCard() const { return shop_; }

private:
    HealthWatch& watch_;
    BatteryPlusFigures figures_;
    TextLabel* cycles_;
    TextLabel* cycleSub_;
    Bar* bar_;
    TextLabel* verdict_;
    TextLabel* condition_;
    TextLabel* watts_;
    TextLabel* adapter_;
    MiniSwitch* switch_;
    ZaloCard* shop_;
};

// The cards for the battery tab: the health model's battery, followed as new reports arrive, the program's
// health watch and the shop's chat.
BatteryPlusCards* makeBatteryPlusCards(const ScreenContext& context);
