#pragma once

#include "kit/views/card.h"
#include "monitor/history_rules.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// One trend chart in its card: the title and the newest value above a line chart on a fixed scale,
// dots where there are two points or fewer, and a dashed threshold with its label. Colours are
// taken from the palette at each refresh.
class HistoryChartCard : public Card {
    Q_OBJECT
public:
    explicit HistoryChartCard(QWidget* parent = nullptr);

    void setChart(const HistoryChart& chart);
    const HistoryChart& chart() const { return chart_; }

    TextLabel* titleLabel() const { return title_; }
    TextLabel* latestLabel() const { return latest_; }
    QChart* qchart() const { return qchart_; }
    // The line up to the first gap; each later stretch has a series of its own.
    QLineSeries* line() const { return line_; }
    const QList<QLineSeries*>& moreLines() const { return moreLines_; }
    QScatterSeries* dots() const { return dots_; }
    QLineSeries* ruleLine() const { return rule_; }
    QValueAxis* yAxis() const { return y_; }
    QDateTimeAxis* xAxis() const { return x_; }

private:
    void recolor();
    void placeRuleLabel();

    HistoryChart chart_;
    TextLabel* title_;
    TextLabel* latest_;
    QChartView* view_;
    QChart* qchart_;
    QLineSeries* line_;
    QList<QLineSeries*> moreLines_;
    QScatterSeries* dots_;
    QLineSeries* rule_;
    QGraphicsSimpleTextItem* ruleLabel_;
    QDateTimeAxis* x_;
    QValueAxis* y_;
};
