#pragma once

#include "monitor/history_store.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One trend chart of the history screen: what it plots, on which fixed scale, in which colour.
struct HistoryChart {
    enum class Color { green, orange, blue };

    QString title;
    QString unit;                        // after the newest value
    QList<QPair<qint64, double>> points; // milliseconds since 1970, value (NaN: a gap); oldest first
    Color color = Color::green;
    double yMin = 0;
    double yMax = 100;
    std::optional<double> rule; // a dashed threshold line

    // Points this few are drawn as dots as well as a line.
    bool dots() const { return points.size() <= 2; }
    // The newest value, rounded, with the unit; "—" when the newest is a gap; empty without points.
    QString latest() const;
    // The threshold's label: "80%".
    QString ruleText() const;
};

// What the history screen shows, read from the store at one moment.
struct HistoryFigures {
    int days = 0;
    QString subtitle;
    bool samplePill = false; // the file holds demonstration rows
    bool empty = true;       // no sample yet: the empty card instead of charts
    HistoryChart left;       // battery capacity, else the overall score
    HistoryChart right;      // SSD wear, else free space
    QString forecast;
    QString trend;                         // empty without a fitted slope
    QList<QPair<QString, QString>> newest; // the newest sample's rows

    static HistoryFigures read(const HistoryStore& store);
};

namespace HistoryRules {

HistoryChart leftChart(const QList<HistorySample>& samples);
HistoryChart rightChart(const QList<HistorySample>& samples);
// "Xu hướng: +0,00 điểm %/tháng"; empty without a slope.
QString trend(const std::optional<double>& slopePerMonth);
QList<QPair<QString, QString>> newestRows(const HistorySample& s);

} // namespace HistoryRules
