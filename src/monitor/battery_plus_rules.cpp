/*
 * Turns one battery reading into the display strings and flags for the battery tab's extra cards.
 * Each absent figure in BatteryInfo falls back to a dash or a hint sentence, so the caller can
 * show every field without further checks.
 */
#include "monitor/battery_plus_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/battery_info.h"

#include <QStringList>

#include <algorithm>

BatteryPlusFigures BatteryPlusFigures::make(const BatteryInfo& b)
{
    BatteryPlusFigures f;
    f.cycles = b.cycleCount ? QString::number(*b.cycleCount) : QStringLiteral("—");
    if (b.ratedCycles) {
        f.cycleSub = L("/ %@ lần — định mức Apple cho đời máy này", vnInt(*b.ratedCycles));
        // The rating is held to at least 1 so a rating of zero cannot divide by zero; 640 cycles
        // over a rating of 800 gives 0.8, which sets ratioHigh.
        const double rated = double(std::max<std::int64_t>(*b.ratedCycles, 1));
        f.ratio = b.cycleCount ? double(*b.cycleCount) / rated : 0.0;
        f.ratioHigh = *f.ratio >= 0.8;
    } else {
        f.cycleSub = L("lần sạc đầy");
    }

    if (b.serviceRecommended()) {
        f.verdict = L("Nên bảo dưỡng");
        f.verdictLevel = Level::bad;
    } else {
        // Without a recommendation or a reported condition the verdict is a dash, and the level
        // stays ok.
        f.verdict = b.appleCondition ? L("Bình thường") : QStringLiteral("—");
    }
    f.condition = b.appleCondition ? L("macOS báo: %@", *b.appleCondition) : L("Không đọc được");

    f.watts = b.adapterWatts ? QString::number(*b.adapterWatts) + QStringLiteral(" W") : L("Không cắm");
    QStringList parts;
    if (b.adapterName)
        parts << *b.adapterName;
    if (b.adapterVolts)
        parts << decimalText(*b.adapterVolts, 1) + QStringLiteral(" V");
    if (b.adapterAmps)
        parts << decimalText(*b.adapterAmps, 2) + QStringLiteral(" A");
    // The name, volts and amps each appear only when known, joined by a middle dot; when none is
    // known the plug-in hint shows instead.
    f.adapterDetail = parts.isEmpty() ? L("Cắm sạc để xem công suất") : parts.join(QStringLiteral(" · "));

    f.shopText =
        b.needsReplacement()
            ? L("Pin đã tới lúc thay. Nhắn Quenmart kèm kết quả này để được hẹn lịch.")
            : L("Khi pin xuống dưới 80% hoặc macOS báo cần bảo dưỡng, nhắn Quenmart để được hẹn lịch thay.");
    return f;
}
