#pragma once

#include "foundation/observable.h"
#include "monitor/alert_engine.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class AppState;
class QTimer;
class UserDefaults;

// When each kind of alert was last notified, in seconds since 1970 (UTC).
struct AlertThrottle {
    std::function<std::optional<double>(const QString& kind)> get;
    std::function<void(const QString& kind, double seconds)> set;

    // "alerts.last." + kind in the store; anything but a number there reads as never notified.
    static AlertThrottle defaults(UserDefaults& store);
};

// The current health alerts, the notification switch and what was already announced. Evaluates
// the alert rules 20 s after start on the report at hand, then every hour after a fresh rescan;
// between evaluations it tracks how long the CPU has been hot. Main thread only.
class HealthWatch final : public Observable {
    Q_OBJECT
public:
    using Deliver = std::function<void(const HealthAlert& alert)>;
    using Clock = std::function<QDateTime()>;

    // The schedule, in seconds; tests shorten it.
    struct Timing {
        double firstCheck = 20;
        double every = 3600;
    };

    // store keeps the switch, the announced SSD band and the throttle; deliver posts one alert
    // (empty: nothing is posted).
    explicit HealthWatch(UserDefaults& store, Deliver deliver = {}, QObject* parent = nullptr);
    ~HealthWatch() override;

    const QList<HealthAlert>& alerts() const { return alerts_; }

    bool notify() const { return notify_; }
    // Publishes the switch and, when persisting, stores it at once.
    void setNotify(bool on);

    // Whether the switch and the SSD band live in the store (else in memory).
    bool persist() const { return persist_; }
    void setPersist(bool on) { persist_ = on; }

    void setThrottle(AlertThrottle throttle) { throttle_ = std::move(throttle); }
    void setDeliver(Deliver deliver) { deliver_ = std::move(deliver); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setTiming(Timing timing) { timing_ = timing; }
    // Called after every evaluation has been applied.
    void setOnChange(std::function<void()> hook) { onChange_ = std::move(hook); }

    // What was delivered this run, in order.
    const QList<std::pair<AlertKind, QDateTime>>& sentLog() const { return sentLog_; }
    // The announced SSD wear band.
    int ssdBand() const;

    // Starts the schedule over state (which it holds weakly). Called once.
    void start(AppState& state);
    // One temperature reading of the monitor's tick (none: unreadable).
    void tempTick(std::optional<double> tempC, const QDateTime& now);
    // Minutes of the current hot period, 0 when none runs.
    double hotMinutes() const;
    // The rules' input from state's report and history and this watch's own state.
    AlertInput input(const AppState& state) const;
    // Publishes alerts, raises the SSD band, and delivers what the throttle lets through.
    void apply(const QList<HealthAlert>& alerts, const QDateTime& now);
    // input, evaluate, apply, at the clock's time.
    void evaluate(const AppState& state);

    // Whole 30-day months from now to a forecast date, rounded down (negative when it is past).
    static std::optional<int> forecastMonths(const QDateTime& now, const std::optional<QDateTime>& date);

    // One day: a kind is notified at most once in it.
    static constexpr double kQuietSeconds = 86400;
    // Whether a kind last notified at lastSeconds may be notified at nowSeconds. A time that is not
    // a finite number, or lies after now (the clock was set back), has expired.
    static bool throttleExpired(std::optional<double> lastSeconds, double nowSeconds);

private:
    void setSsdBand(int band);

    UserDefaults& store_;
    QList<HealthAlert> alerts_;
    bool notify_ = true;
    bool persist_ = true;
    AlertThrottle throttle_;
    Deliver deliver_;
    Clock clock_;
    Timing timing_;
    std::function<void()> onChange_;
    QList<std::pair<AlertKind, QDateTime>> sentLog_;
    std::optional<QDateTime> hotSince_;
    std::optional<QDateTime> lastHot_;
    QTimer* timer_ = nullptr;
    int memBand_ = 0;
};
