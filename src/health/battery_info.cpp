/*
 * Derives one scan's battery percentages, replacement judgement and health wording from its plain
 * fields and its optional analysis. healthPercent falls back from the analysis' true figure to its
 * reported one and then to reportedPercent. needsReplacement, conditionUnread and healthText are
 * all built on healthPercent, so changing that fallback order moves every judgement at once.
 */
#include "health/battery_info.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"
#include "health/battery_truth.h"

#include <algorithm>
#include <limits>

bool BatteryInfo::serviceRecommended() const
{
    return BatteryTruth::asksForService(appleCondition);
}

std::optional<std::int64_t> BatteryInfo::reportedPercent() const
{
    if (truth && truth->reportedPct)
        return truth->reportedPct;
    // The >= 1 guard keeps a zero or negative design capacity out of the ratio. For example, 4200
    // of 5000 mAh gives 84, while 5100 of 5000 gives 102, which is capped to 100.
    if (designCapacity && maxCapacity && *designCapacity >= 1) {
        if (const auto pct = roundedRatio(*maxCapacity, *designCapacity, 100))
            return std::min<std::int64_t>(*pct, 100);
    }
    return std::nullopt;
}

std::optional<std::int64_t> BatteryInfo::healthPercent() const
{
    if (truth && truth->truePct)
        return truth->truePct;
    if (truth && truth->reportedPct)
        return truth->reportedPct;
    return reportedPercent();
}

bool BatteryInfo::needsReplacement() const
{
    const auto health = healthPercent();
    // Exactly 80 is not below the threshold, so it does not call for replacement.
    if (health && *health < 80)
        return true;
    if (serviceRecommended())
        return true;
    // A missing count becomes 0 and a missing rating becomes the largest int64, so a gap on either
    // side never triggers replacement on its own.
    if (cycleCount.value_or(0) >= ratedCycles.value_or(std::numeric_limits<std::int64_t>::max()))
        return true;
    return truth && truth->facts.permanentFailure && *truth->facts.permanentFailure != 0;
}

bool BatteryInfo::conditionUnread() const
{
    return present && !healthPercent();
}

QString BatteryInfo::healthText() const
{
    if (conditionUnread())
        return L("chưa đọc được tình trạng");
    if (truth)
        return truth->shortLine();
    if (const auto pct = reportedPercent())
        return QString::number(*pct) + u'%';
    return kDash;
}

QString BatteryInfo::unreadText()
{
    return L("Có pin — chưa đọc được tình trạng");
}
