/*
 * Turns the health report into alerts on a schedule and decides which ones get announced. start
 * arms a coarse repeating timer that asks AppState for a fresh rescan and evaluates in the
 * rescan's callback, plus a single early evaluation on the report already at hand. evaluate builds
 * the rules' input from the report, the history's battery forecast, the announced SSD band and the
 * hot period that tempTick maintains, then passes AlertEngine's result to apply. apply publishes
 * the alerts, raises the SSD band, and delivers each alert the per-kind daily throttle lets
 * through. The switch, the band and the throttle stamps live in UserDefaults unless persisting is
 * turned off.
 */
#include "shell/health_watch.h"

#include "monitor/history_store.h"
#include "platform/user_defaults.h"
#include "platform/user_setting.h"
#include "shell/app_state.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Notifications are on unless the stored value is a Boolean false.
const UserSetting<bool> kNotify{"alerts.notify", true};
const UserSetting<qint64> kBand{"alerts.ssdBand", 0};
const QString kLastPrefix = QStringLiteral("alerts.last.");

// Seconds to milliseconds, kept within int's range: 3600 gives 3 600 000, and a negative value
// gives 0.
int ms(double seconds)
{
    return int(std::clamp(seconds * 1000.0, 0.0, double(std::numeric_limits<int>::max())));
}

// Values outside int's range are pinned to its ends; for example, 5 000 000 000 becomes INT_MAX.
std::optional<int> narrow(std::optional<std::int64_t> v)
{
    if (!v)
        return std::nullopt;
    return int(
        std::clamp<std::int64_t>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Both functions hold store by reference, so the store must outlive the throttle.
AlertThrottle AlertThrottle::defaults(UserDefaults& store)
{
    AlertThrottle t;
    t.get = [&store](const QString& kind) { return store.doubleValue(kLastPrefix + kind); };
    t.set = [&store](const QString& kind, double seconds) { store.setValue(kLastPrefix + kind, seconds); };
    return t;
}

// The switch is read from the store once here; persisting is on by default.
HealthWatch::HealthWatch(UserDefaults& store, Deliver deliver, QObject* parent)
    : Observable(parent), store_(store), notify_(kNotify.read(store)),
      throttle_(AlertThrottle::defaults(store)), deliver_(std::move(deliver)),
      clock_([] { return QDateTime::currentDateTime(); })
{
}

HealthWatch::~HealthWatch() = default;

void HealthWatch::setNotify(bool on)
{
    // The value is written even when it is unchanged, but changed() is emitted only on a real
    // change.
    if (persist_)
        kNotify.write(store_, on);
    if (on == notify_)
        return;
    notify_ = on;
    Q_EMIT changed();
}

// The in-memory band is returned unchecked; a stored band that is missing, negative or above the
// last wear band reads as 0.
int HealthWatch::ssdBand() const
{
    if (!persist_)
        return memBand_;
    // A band the program never writes (a hand edit) counts as unread, so it cannot silence alerts.
    const std::optional<qint64> band = kBand.stored(store_);
    if (!band || *band < 0 || *band > AlertEngine::wearBands.back())
        return 0;
    return int(*band);
}

void HealthWatch::setSsdBand(int band)
{
    if (persist_)
        kBand.write(store_, band);
    else
        memBand_ = band;
}

// The old timer is deleted first, so a second call replaces the schedule instead of adding one.
// The QPointer captures let a callback do nothing once the watch or the state is gone. The early
// check evaluates without a rescan.
void HealthWatch::start(AppState& state)
{
    delete timer_;
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(ms(timing_.every));
    const QPointer<AppState> weakState(&state);
    const QPointer<HealthWatch> self(this);
    connect(timer_, &QTimer::timeout, this, [weakState, self] {
        if (!weakState)
            return;
        weakState->rescanHealth([weakState, self] {
            if (self && weakState)
                self->evaluate(*weakState);
        });
    });
    timer_->start();
    // The analyzer loses track of QPointer's shared count when the slot object copies it.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
    QTimer::singleShot(ms(timing_.firstCheck), this, [weakState, self] {
        if (self && weakState)
            self->evaluate(*weakState);
    });
}

// The hot period uses hysteresis. It starts at the first reading at 95 or above, continues through
// readings from 85 up to 95, and ends below 85 or on an unreadable reading. For example, readings
// of 96 at 10:00, 90 at 10:05 and 84 at 10:06 start the period, keep it, then end it. lastHot_
// records every readable reading, hot or not.
void HealthWatch::tempTick(std::optional<double> tempC, const QDateTime& now)
{
    if (!tempC || std::isnan(*tempC)) {
        hotSince_.reset();
        return;
    }
    const double t = *tempC;
    if (t >= 95) {
        if (!hotSince_)
            hotSince_ = now;
    } else if (t < 85) {
        hotSince_.reset();
    }
    lastHot_ = now;
}

// The period is measured up to the last reading, or to the clock when none has arrived: hot since
// 10:00 with a last reading at 10:15 gives 15.0.
double HealthWatch::hotMinutes() const
{
    if (!hotSince_)
        return 0;
    const QDateTime until = lastHot_ ? *lastHot_ : clock_();
    return double(hotSince_->msecsTo(until)) / 60000.0;
}

AlertInput HealthWatch::input(const AppState& state) const
{
    const HealthReport& report = state.report();
    AlertInput in;
    in.freeBytes = report.ssd.freeBytes;
    in.totalBytes = report.ssd.totalBytes;
    // The SMART figures are copied only when the read succeeded; otherwise AlertInput's defaults
    // stand.
    if (report.ssd.smart.ok == 1) {
        in.ssdPercentUsed = report.ssd.smart.percent_used;
        in.ssdCritical = report.ssd.smart.critical_warning;
    }
    in.ssdBandNotified = ssdBand();
    const BatteryInfo& battery = report.battery;
    in.batteryPresent = battery.present;
    in.batteryHealth = narrow(battery.healthPercent());
    in.batteryService = battery.serviceRecommended();
    in.batteryTampered = battery.truth && battery.truth->verdict == BatteryVerdict::tampered;
    in.batteryReported = narrow(battery.reportedPercent());
    if (const HistoryStore* history = state.history())
        in.forecastMonths = forecastMonths(clock_(), history->batteryForecast().date);
    in.hotMinutes = hotMinutes();
    return in;
}

// A month here is 2 592 000 s (30 days). A date 45 days ahead gives 1.5, floored to 1; a date 10
// days past gives -0.33, floored to -1. The clamp keeps the conversion to int in range.
std::optional<int> HealthWatch::forecastMonths(const QDateTime& now, const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid() || !now.isValid())
        return std::nullopt;
    const double months = double(now.msecsTo(*date)) / 1000.0 / 2'592'000.0;
    return int(std::clamp(std::floor(months), -1e9, 1e9));
}

// For example, a kind last notified at 1000 is still held at 87 399 (86 399 s later) and released
// at 87 400.
bool HealthWatch::throttleExpired(std::optional<double> lastSeconds, double nowSeconds)
{
    if (!lastSeconds || !std::isfinite(*lastSeconds) || *lastSeconds > nowSeconds)
        return true;
    return nowSeconds - *lastSeconds >= kQuietSeconds;
}

// The SSD band rises even when notifications are off; the 0 in max keeps it from going negative.
// The stamp is written before delivery and the log entry is made even without a deliver function.
// A second alert of the same kind in one list is held back by the stamp the first one just wrote,
// when set is present.
void HealthWatch::apply(const QList<HealthAlert>& alerts, const QDateTime& now)
{
    alerts_ = alerts;
    Q_EMIT changed();
    const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000.0;
    for (const HealthAlert& alert : alerts) {
        if (alert.kind == AlertKind::ssd && alert.num)
            setSsdBand(std::max({ssdBand(), AlertEngine::band(*alert.num), 0}));
        if (!notify_)
            continue;
        const QString kind = AlertKinds::raw(alert.kind);
        if (!throttleExpired(throttle_.get ? throttle_.get(kind) : std::nullopt, nowSeconds))
            continue;
        if (throttle_.set)
            throttle_.set(kind, nowSeconds);
        sentLog_.append({alert.kind, now});
        if (deliver_)
            deliver_(alert);
    }
    if (onChange_)
        onChange_();
}

void HealthWatch::evaluate(const AppState& state)
{
    apply(AlertEngine::evaluate(input(state)), clock_());
}
