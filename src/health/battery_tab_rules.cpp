/*
 * Turns one scan's BatteryInfo into the battery tab's texts, levels and rows, without side
 * effects. Most answers come from the attached analysis when there is one, and otherwise fall back
 * to the scan's plain capacities, voltage and charging flags. verdict() first checks for an
 * installed but unread battery, then for tampered figures, then for a due replacement. Every
 * visible text goes through L, so it follows the interface language at the moment of the call.
 */
#include "health/battery_tab_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/text_tools.h"

#include <algorithm>

namespace {

QString mAh(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) + QStringLiteral(" mAh") : QStringLiteral("—");
}

} // namespace

namespace BatteryTabRules {

QString subtitle(const MachineInfo& m)
{
    QStringList parts;
    // Blank or whitespace-only parts are dropped so the separator never dangles; when both parts
    // are blank the result is empty.
    for (const QString& part : {m.marketingName(), m.modelIdentifier})
        if (!part.trimmed().isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" · "));
}

std::optional<std::int64_t> shownHealth(const BatteryInfo& b)
{
    return b.healthPercent();
}

Level healthBand(std::int64_t health)
{
    // At the edges, 80 is ok, 79 and 60 are warn, and 59 is bad.
    if (health > 79)
        return Level::ok;
    return health >= 60 ? Level::warn : Level::bad;
}

QString percentText(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) + QStringLiteral("%") : QStringLiteral("—");
}

QString ringCaption(const BatteryInfo& b)
{
    return b.truth && b.truth->truePct ? L("thực tế") : L("còn lại");
}

bool tampered(const BatteryInfo& b)
{
    return b.truth && b.truth->verdict == BatteryVerdict::tampered;
}

Verdict verdict(const BatteryInfo& b)
{
    Verdict v;
    const bool replace = b.needsReplacement();
    // The unread case applies only when nothing alarming is known. A battery that is tampered or
    // due for replacement still gets its pill even without a health figure.
    if (b.conditionUnread() && !replace && !tampered(b)) {
        // Installed but unread: no pill calls it normal and no sentence calls it good.
        v.headline = b.truth ? b.truth->headline() : L("Chưa đọc đủ số liệu pin");
        v.detail = L("Máy có pin nhưng không báo dung lượng sạc đầy và dung lượng thiết kế, nên chưa tính "
                     "được sức khoẻ pin.");
        return v;
    }
    if (b.truth) {
        // The warning-sign prefix is stripped here because tampering is already shown by the bad
        // pill and the headlineBad colour.
        v.headline = b.truth->headline().remove(QStringLiteral("⚠ "));
        if (tampered(b)) {
            v.pill = L("Số liệu bất thường");
            v.pillLevel = Level::bad;
            v.headlineBad = true;
        } else if (replace) {
            v.pill = L("Nên thay pin");
            v.pillLevel = Level::warn;
        } else {
            // pillLevel keeps its default of ok in this branch.
            v.pill = L("Bình thường");
        }
    } else {
        v.pill = replace ? L("Nên thay pin") : L("Bình thường");
        v.pillLevel = replace ? Level::warn : Level::ok;
        v.headline = replace ? L("Pin đã chai") : L("Pin còn tốt");
    }
    const std::optional<std::int64_t> health = shownHealth(b);
    // For example, a health of 72 with replacement due names a shortfall of 28%.
    if (!replace)
        v.detail = L("Dung lượng pin vẫn ở mức tốt, chưa cần thay.");
    else if (health) // without a measured capacity there is no shortfall to name
        v.detail = L("Máy sẽ dùng được ngắn hơn khoảng %@% so với lúc mới.", 100 - *health);
    return v;
}

std::optional<std::int64_t> actualFigure(const BatteryInfo& b)
{
    if (b.truth && b.truth->truePct)
        return b.truth->truePct;
    // Unlike healthPercent, this skips the analysis' reported percentage: without a true figure
    // the card shows the raw capacity ratio, capped at 100.
    if (!b.maxCapacity || !b.designCapacity || *b.designCapacity < 1)
        return std::nullopt;
    const std::optional<std::int64_t> ratio = roundedRatio(*b.maxCapacity, *b.designCapacity, 100);
    if (!ratio)
        return std::nullopt;
    return std::min<std::int64_t>(*ratio, 100);
}

std::optional<Level> actualLevel(const BatteryInfo& b)
{
    const std::optional<std::int64_t> a = actualFigure(b);
    if (!a)
        return std::nullopt;
    // These are the same bands as healthBand: below 60 bad, 60 to 79 warn, 80 and above ok.
    if (*a < 60)
        return Level::bad;
    return *a < 80 ? Level::warn : Level::ok;
}

QString actualCaption(const BatteryInfo& b)
{
    if (b.truth && b.truth->spec)
        return L("so với pin chuẩn của đời máy");
    if (!actualFigure(b))
        return L("chưa đọc được dung lượng pin");
    // When no factory spec backs the figure, the comparison is against the battery's own declared
    // design capacity.
    return L("%@ / %@ mAh (so với số pin tự khai)", b.maxCapacity.value_or(0), b.designCapacity.value_or(0));
}

QList<Row> figureRows(const BatteryInfo& b)
{
    QList<Row> rows;
    // Without an analysis the four rows are fixed. With one, its fact rows take the place of the
    // capacity and state rows, and only the voltage is added.
    if (!b.truth) {
        rows.append({L("Dung lượng thiết kế"), mAh(b.designCapacity)});
        rows.append({L("Dung lượng hiện tại"), mAh(b.maxCapacity)});
        rows.append({L("Điện áp"), voltageText(b.voltageV)});
        rows.append({L("Trạng thái"), stateText(b)});
        return rows;
    }
    for (const TextRow& r : b.truth->factRows())
        rows.append({r.label, r.value});
    rows.append({L("Điện áp"), voltageText(b.voltageV)});
    return rows;
}

QList<Row> techRows(const BatteryInfo& b)
{
    QList<Row> rows;
    if (b.truth)
        for (const TextRow& r : b.truth->techRows())
            rows.append({r.label, r.value});
    return rows;
}

QString voltageText(const std::optional<double>& volts)
{
    return volts ? decimalText(*volts, 2) + QStringLiteral(" V") : QStringLiteral("—");
}

QString stateText(const BatteryInfo& b)
{
    QString state;
    if (b.isCharging)
        state = L("Đang sạc");
    else if (b.externalConnected)
        state = L("Đã cắm sạc");
    else
        return L("Dùng pin");
    // Only the two plugged-in states reach this line, so the wattage is never shown while on
    // battery.
    if (b.adapterWatts)
        state += QStringLiteral(" · ") + QString::number(*b.adapterWatts) + QStringLiteral("W");
    return state;
}

QString techButtonTitle(bool showTech)
{
    return showTech ? L("Ẩn chi tiết kỹ thuật") : L("Chi tiết kỹ thuật");
}

QString copyButtonTitle(bool copied)
{
    return copied ? L("Đã sao chép") : L("Sao chép báo cáo pin");
}

QString noBatteryTitle()
{
    return L("Máy này không dùng pin");
}

QString noBatteryText(const QString& marketingName)
{
    return L("%@ chạy bằng nguồn điện trực tiếp. Mục pin được bỏ qua và không tính vào điểm sức khoẻ tổng.",
             marketingName);
}

} // namespace BatteryTabRules
