#pragma once

#include "foundation/observable.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct HealthReport;

// One health sample per calendar day, kept in the user's application-support folder. So far it
// only knows its home folder: loading, recording and the forecast come with the history screen.
class HistoryStore final : public Observable {
    Q_OBJECT
public:
    explicit HistoryStore(QString home, QObject* parent = nullptr)
        : Observable(parent), home_(std::move(home))
    {
    }

    const QString& home() const { return home_; }

    // Records today's sample from report unless one exists (not yet kept: see above).
    void recordIfNeeded(const HealthReport& report, const QDateTime& now)
    {
        Q_UNUSED(report);
        Q_UNUSED(now);
    }

    // The battery forecast: its sentence, the day health is expected to fall below 80 % and the
    // fitted change per 30 days. Without samples there is nothing to fit: no date, no slope.
    struct Forecast {
        QString text;
        std::optional<QDateTime> date;
        std::optional<double> slopePerMonth;
    };
    Forecast batteryForecast() const { return {}; }

private:
    QString home_;
};
