/*
 * Turns one snapshot of machine readings into health alerts. evaluate() runs four rules (disk
 * space, SSD, battery, heat) in that order. Each rule yields at most one alert, carrying a level
 * and a text maker that builds the localized message only when it is called. band() maps SSD wear
 * to the highest band reached, so a caller can compare it with the band already notified. worst()
 * reduces a list to its highest level.
 */
#include "monitor/alert_engine.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"

#include <algorithm>
#include <cmath>

namespace AlertKinds {

QString raw(AlertKind kind)
{
    switch (kind) {
    case AlertKind::disk:
        return QStringLiteral("disk");
    case AlertKind::ssd:
        return QStringLiteral("ssd");
    case AlertKind::battery:
        return QStringLiteral("battery");
    case AlertKind::heat:
        return QStringLiteral("heat");
    }
    // Reached only for a value outside the enumerators, which gives an empty name.
    return {};
}

std::optional<AlertKind> fromRaw(const QString& text)
{
    // A name that matches no kind gives nullopt.
    for (AlertKind kind : all)
        if (raw(kind) == text)
            return kind;
    return std::nullopt;
}

} // namespace AlertKinds

namespace AlertEngine {

namespace {

HealthAlert alert(AlertKind kind, Level level, std::function<QString()> make, std::optional<int> num = {})
{
    return HealthAlert{kind, level, num, std::move(make)};
}

std::optional<HealthAlert> diskAlert(const AlertInput& in)
{
    // A zero or negative total means no reading, and it also guards the division below.
    if (in.totalBytes <= 0)
        return std::nullopt;
    const double ratio = double(in.freeBytes) / double(in.totalBytes);
    // Alerts under 5 GB free or under 10% free. For example, 8 GB free of 64 GB is 12.5% and
    // passes, while 4 GB free of 500 GB alerts on the byte limit.
    if (!(in.freeBytes < 5'000'000'000 || ratio < 0.1))
        return std::nullopt;
    // Bad below 2 GB or 5%, warn otherwise: 4 GB of 500 GB is 0.8%, so it is bad.
    const Level level = in.freeBytes < 2'000'000'000 || ratio < 0.05 ? Level::bad : Level::warn;
    const std::int64_t free = in.freeBytes;
    return alert(AlertKind::disk, level,
                 [free] { return L("Ổ SSD chỉ còn trống %@ — dọn bớt để máy chạy ổn định.", fmtGB(free)); });
}

std::optional<HealthAlert> ssdAlert(const AlertInput& in)
{
    // A non-zero critical flag comes before any wear figure and is always bad.
    if (in.ssdCritical != 0)
        return alert(AlertKind::ssd, Level::bad, [] { return L("Ổ SSD tự báo lỗi — sao lưu ngay."); });
    if (!in.ssdPercentUsed)
        return std::nullopt;
    const int used = *in.ssdPercentUsed;
    const int b = band(used);
    // Only a band above ssdBandNotified and at least 50 alerts; wear below 90% is warn, 90% and up
    // is bad, and the percentage goes along as the alert's number.
    if (b <= in.ssdBandNotified || b < 50)
        return std::nullopt;
    return alert(
        AlertKind::ssd, used < 90 ? Level::warn : Level::bad,
        [used] { return L("Ổ SSD đã dùng %@% tuổi thọ ghi — nhớ sao lưu thường xuyên.", used); }, used);
}

std::optional<HealthAlert> batteryAlert(const AlertInput& in)
{
    if (!in.batteryPresent)
        return std::nullopt;
    // The first matching case returns, so a tampered reading hides the service and low-health
    // alerts.
    if (in.batteryTampered) {
        // A missing reported figure shows as a dash; a missing health shows as 0.
        const std::optional<int> reported = in.batteryReported;
        const int health = in.batteryHealth.value_or(0);
        return alert(AlertKind::battery, Level::bad, [reported, health] {
            const QString first =
                reported ? QString::number(*reported) + QStringLiteral("%") : QStringLiteral("—");
            return L("Số liệu pin bất thường: macOS báo %@ nhưng thực tế ~%@%.", first, health);
        });
    }
    if (in.batteryService)
        return alert(AlertKind::battery, Level::bad,
                     [] { return L("macOS báo pin cần bảo dưỡng — nên thay pin."); });
    if (in.batteryHealth && *in.batteryHealth < 80) {
        const int health = *in.batteryHealth;
        return alert(AlertKind::battery, Level::warn,
                     [health] { return L("Pin còn %@% — dưới mức 80% Apple khuyên thay.", health); });
    }
    if (in.forecastMonths && *in.forecastMonths <= 3) {
        // Clamped to at least 1, so a forecast of 0 or fewer months reads as one month.
        const int months = std::max(1, *in.forecastMonths);
        return alert(AlertKind::battery, Level::warn,
                     [months] { return L("Dự báo pin xuống dưới 80% trong khoảng %@ tháng tới.", months); });
    }
    return std::nullopt;
}

std::optional<HealthAlert> heatAlert(const AlertInput& in)
{
    // A non-finite figure is no hot period.
    if (!(in.hotMinutes >= 10) || !std::isfinite(in.hotMinutes))
        return std::nullopt;
    // Capped at 1e15 before truncating, so the conversion to long long stays in range; for
    // example, 37.9 minutes shows as 37.
    const long long minutes = static_cast<long long>(std::trunc(std::min(in.hotMinutes, 1e15)));
    return alert(AlertKind::heat, Level::warn, [minutes] {
        return L("Máy nóng trên 95°C suốt %@ phút — kiểm tra quạt, khe tản nhiệt.", minutes);
    });
}

} // namespace

QList<HealthAlert> evaluate(const AlertInput& in)
{
    QList<HealthAlert> out;
    for (const auto& rule : {diskAlert(in), ssdAlert(in), batteryAlert(in), heatAlert(in)})
        if (rule)
            out.append(*rule);
    return out;
}

int band(int percentUsed)
{
    // Starts at 0, so a value below every step gives 0; each step met overwrites b, so the last
    // one met in list order wins.
    int b = 0;
    for (int step : wearBands)
        if (percentUsed >= step)
            b = step;
    return b;
}

std::optional<Level> worst(const QList<HealthAlert>& alerts)
{
    if (alerts.isEmpty())
        return std::nullopt;
    // Bad if any alert is bad, warn otherwise; an empty list has returned nullopt above.
    const bool bad =
        std::any_of(alerts.begin(), alerts.end(), [](const HealthAlert& a) { return a.level == Level::bad; });
    return bad ? Level::bad : Level::warn;
}

} // namespace AlertEngine
