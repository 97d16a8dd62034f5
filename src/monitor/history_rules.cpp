/*
 * Builds the history screen's figures from a HistoryStore: two trend charts, the forecast
 * sentence, the trend line and the newest sample's rows. HistoryFigures::read takes the samples,
 * day count and battery forecast from the store. It then hands the samples to leftChart and
 * rightChart, and each of these picks what to plot by whether any sample holds a battery or wear
 * figure. Chart points follow the samples' order.
 */
#include "monitor/history_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/battery_info.h"

#include <algorithm>
#include <cmath>

namespace {

// A sample's time on the chart's axis.
qint64 msOf(const HistorySample& s)
{
    return HistorySample::msSinceEpoch(s.ts);
}

} // namespace

QString HistoryChart::latest() const
{
    if (points.isEmpty())
        return {};
    const double v = points.last().second;
    // A NaN point stands for a day without a score, so the newest point can be a gap.
    if (!std::isfinite(v))
        return QStringLiteral("—");
    return QString::number(std::llround(v)) + unit;
}

QString HistoryChart::ruleText() const
{
    // The rule is cast to a whole number before printing, so 80.0 shows as "80%".
    return rule ? QString::number(static_cast<long long>(*rule)) + u'%' : QString();
}

namespace HistoryRules {

HistoryChart leftChart(const QList<HistorySample>& samples)
{
    // A single battery reading anywhere switches the whole chart to capacity; samples without one
    // are then skipped rather than drawn as gaps.
    const bool battery = std::any_of(samples.cbegin(), samples.cend(),
                                     [](const HistorySample& s) { return s.batteryHealth.has_value(); });
    HistoryChart c;
    c.color = HistoryChart::Color::green;
    if (battery) {
        c.title = L("Dung lượng pin tối đa");
        c.unit = QStringLiteral("%");
        c.yMin = 60;
        c.yMax = 100;
        c.rule = 80;
        for (const HistorySample& s : samples)
            if (s.batteryHealth)
                c.points.append({msOf(s), double(*s.batteryHealth)});
    } else {
        c.title = L("Điểm sức khoẻ tổng");
        c.yMin = 0;
        c.yMax = 100;
        // A day without a score is a gap in the line.
        for (const HistorySample& s : samples)
            c.points.append({msOf(s), s.score ? double(*s.score) : std::nan("")});
    }
    return c;
}

HistoryChart rightChart(const QList<HistorySample>& samples)
{
    HistoryChart c;
    c.unit = QStringLiteral("%");
    std::optional<std::int64_t> most;
    for (const HistorySample& s : samples)
        if (s.ssdUsedPct)
            most = std::max(most.value_or(*s.ssdUsedPct), *s.ssdUsedPct);
    if (most) {
        c.title = L("SSD đã hao mòn");
        c.color = HistoryChart::Color::orange;
        c.yMin = 0;
        // The scale tops out 5 points above the highest wear, and never below 10: a wear of 3
        // gives 10, and a wear of 42 gives 47.
        c.yMax = std::max(10.0, double(*most) + 5);
        for (const HistorySample& s : samples)
            if (s.ssdUsedPct)
                c.points.append({msOf(s), double(*s.ssdUsedPct)});
    } else {
        c.title = L("SSD còn trống");
        c.color = HistoryChart::Color::blue;
        c.yMin = 0;
        c.yMax = 100;
        c.rule = 15;
        for (const HistorySample& s : samples)
            if (s.ssdFreePct)
                c.points.append({msOf(s), double(*s.ssdFreePct)});
    }
    return c;
}

QString trend(const std::optional<double>& slopePerMonth)
{
    if (!slopePerMonth)
        return {};
    const double s = *slopePerMonth;
    // The plus sign is added only for a zero or rising slope; a falling slope gets no added sign.
    return L("Xu hướng: %@%@ điểm %/tháng", s >= 0 ? QStringLiteral("+") : QString(), decimalText(s, 2));
}

QList<QPair<QString, QString>> newestRows(const HistorySample& s)
{
    const QString noDrive = L("Ổ không báo");
    // Without a health figure, the row says the battery is unread when one was present, and
    // otherwise says there is none. An absent batteryPresent, as in older files, counts as no
    // battery.
    QString battery = s.batteryPresent.value_or(false) ? BatteryInfo::unreadText() : L("Không có pin");
    if (s.batteryHealth) {
        battery = QString::number(*s.batteryHealth) + u'%';
        if (s.cycles)
            battery += L(" · %@ lần sạc", *s.cycles);
    }
    return {
        {L("Ngày"), fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(s.date())},
        {L("Pin"), battery},
        {L("SSD hao mòn"), s.ssdUsedPct ? QString::number(*s.ssdUsedPct) + u'%' : noDrive},
        {L("Dữ liệu đã ghi"),
         s.dataWrittenTB ? decimalText(*s.dataWrittenTB, 1) + QStringLiteral(" TB") : noDrive},
        {L("Điểm tổng"), s.score ? QString::number(*s.score) + QStringLiteral("/100") : QStringLiteral("—")},
    };
}

} // namespace HistoryRules

HistoryFigures HistoryFigures::read(const HistoryStore& store)
{
    HistoryFigures f;
    const QList<HistorySample>& samples = store.samples();
    f.days = store.dayCount();
    f.subtitle = L("%@ ngày dữ liệu · lưu tối đa 1 mẫu/ngày trên máy này, không gửi đi đâu", f.days);
    f.samplePill = store.hasSampleData();
    f.empty = samples.isEmpty();
    // With no samples, the charts, forecast, trend and rows keep their defaults and the empty card
    // shows instead.
    if (f.empty)
        return f;
    f.left = HistoryRules::leftChart(samples);
    f.right = HistoryRules::rightChart(samples);
    const HistoryStore::Forecast forecast = store.batteryForecast();
    f.forecast = forecast.text;
    f.trend = HistoryRules::trend(forecast.slopePerMonth);
    f.newest = HistoryRules::newestRows(samples.last());
    return f;
}
