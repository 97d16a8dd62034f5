#pragma once

#include "foundation/ink.h"

#include <QString>

#include <optional>

struct BatteryInfo;

// What the battery tab's extra cards say: charge cycles against the model's rating, the system's
// own battery condition, the charger plugged in, and the shop's replacement card.
struct BatteryPlusFigures {
    QString cycles;              // the count, or "—"
    QString cycleSub;            // "lần sạc đầy", or the rating
    std::optional<double> ratio; // cycles over the rating, when there is one; not capped
    bool ratioHigh = false;      // 0.8 and above: orange
    QString verdict;
    Level verdictLevel = Level::ok;
    QString condition;
    QString watts;
    QString adapterDetail;
    QString shopText;

    static BatteryPlusFigures make(const BatteryInfo& battery);
};
