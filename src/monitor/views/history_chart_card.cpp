/*
 * A card that draws a date-keyed history with Qt Charts. A header shows the title and the latest
 * value. One line is drawn per run of finite values, dots mark lone days or every point, and a
 * dashed red rule with a text label can mark a level. The constructor builds the series and axes
 * once. setChart replaces the data, adds or removes extra line series to match the number of runs,
 * sets the axis ranges, then calls recolor and placeRuleLabel. placeRuleLabel also runs whenever
 * the plot area moves, because the label is positioned by hand.
 */
#include "monitor/views/history_chart_card.h"

#include "foundation/lang.h"
#include "kit/spark_geometry.h"
#include "kit/theme.h"
#include "kit/tone.h"
#include "kit/views/kit_text.h"
#include "kit/views/text_label.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Milliseconds in one day.
constexpr qint64 kDayMs = 86'400'000;
// Long histories are drawn through this many columns (the first, lowest, highest and last point of
// each): ten years draw as fast as a month and look the same at any window size.
constexpr double kColumns = 300;

// Histories of at most 600 points, or with no time span, are returned untouched. Otherwise x is
// mapped into 0 to 300 column space, thinned, and mapped back. For example, with first 0 and last
// 3,000,000 the scale is 0.0001, so a point at 1,500,000 lands in column 150.
QList<QPointF> drawn(const QList<QPointF>& points, qint64 first, qint64 last)
{
    if (points.size() <= 2 * kColumns || last <= first)
        return points;
    const double scale = kColumns / double(last - first);
    QList<QPointF> columns;
    columns.reserve(points.size());
    for (const QPointF& p : points)
        columns.append(QPointF((p.x() - double(first)) * scale, p.y()));
    QList<QPointF> out = SparkGeometry::thinned(columns);
    for (QPointF& p : out)
        p.setX(p.x() / scale + double(first));
    return out;
}

// Orange and blue take Tone::pair's current choice of two shades. The return after the switch
// covers any value outside the enum.
QColor seriesColor(HistoryChart::Color c)
{
    switch (c) {
    case HistoryChart::Color::green:
        return Theme::green2();
    case HistoryChart::Color::orange:
        return Tone::pair(QColor(255, 149, 0), QColor(255, 159, 10)).now();
    case HistoryChart::Color::blue:
        return Tone::pair(QColor(0, 122, 255), QColor(10, 132, 255)).now();
    }
    return Theme::green2();
}

// A round step that divides the scale into at most five parts.
double tickStep(double span)
{
    // Span 12: 12/1 and 12/2 exceed 5, 12/5 does not, so the step is 5. Span 1000: even 1000/100
    // is 10, so the step is ceil(200), which is 200.
    for (const double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0})
        if (span / step <= 5)
            return step;
    return std::ceil(span / 5);
}

QColor systemRed(qreal opacity)
{
    // Each use sets its own opacity on a fresh copy of the colour.
    QColor c = Tone::pair(Theme::signalRed(), QColor(255, 69, 58)).now();
    c.setAlphaF(float(opacity));
    return c;
}

} // namespace

HistoryChartCard::HistoryChartCard(QWidget* parent) : Card(18, parent)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    TextStyle titleStyle{13, QFont::DemiBold, Tone::primaryText()};
    titleStyle.minScale = 0.8;
    title_ = new TextLabel(QString(), titleStyle);
    TextStyle latestStyle{20, QFont::Bold, Tone::primaryText()};
    latestStyle.align = Qt::AlignRight;
    latest_ = new TextLabel(QString(), latestStyle);
    // A fixed size keeps the latest value at its natural width; the title takes the rest of the
    // row.
    latest_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(title_, 1, Qt::AlignVCenter);
    header->addWidget(latest_, 0, Qt::AlignVCenter);
    addLayout(header);
    addSpacing(10);

    qchart_ = new QChart;
    qchart_->legend()->hide();
    qchart_->setBackgroundVisible(false);
    qchart_->setPlotAreaBackgroundVisible(false);
    qchart_->setMargins(QMargins(0, 0, 0, 0));
    qchart_->layout()->setContentsMargins(0, 0, 0, 0);
    qchart_->setAnimationOptions(QChart::NoAnimation);

    line_ = new QLineSeries;
    dots_ = new QScatterSeries;
    dots_->setMarkerSize(7);
    rule_ = new QLineSeries;
    qchart_->addSeries(rule_);
    qchart_->addSeries(line_);
    qchart_->addSeries(dots_);

    x_ = new QDateTimeAxis;
    x_->setTickCount(4);
    y_ = new QValueAxis;
    // Dynamic ticks make the anchor and interval set in setChart take effect.
    y_->setTickType(QValueAxis::TicksDynamic);
    y_->setLabelFormat(QStringLiteral("%d"));
    qchart_->addAxis(x_, Qt::AlignBottom);
    qchart_->addAxis(y_, Qt::AlignLeft);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(rule_), static_cast<QAbstractSeries*>(line_),
                               static_cast<QAbstractSeries*>(dots_)}) {
        s->attachAxis(x_);
        s->attachAxis(y_);
    }

    // The label is a child of the chart and is placed by placeRuleLabel, not by the axes.
    ruleLabel_ = new QGraphicsSimpleTextItem(qchart_);
    ruleLabel_->setFont(KitText::font(9));
    connect(qchart_, &QChart::plotAreaChanged, this, [this] { placeRuleLabel(); });

    view_ = new QChartView(qchart_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setStyleSheet(QStringLiteral("background: transparent"));
    view_->setAttribute(Qt::WA_TranslucentBackground);
    view_->setMinimumHeight(80);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addFilling(view_);
}

void HistoryChartCard::setChart(const HistoryChart& chart)
{
    // The chart is kept because recolor and placeRuleLabel read it later.
    chart_ = chart;
    title_->setText(chart.title);
    latest_->setText(chart.latest());
    latest_->setVisible(!chart.points.isEmpty());

    // Runs of readable days; a day without a value (NaN) ends a run and leaves a gap.
    QList<QList<QPointF>> runs(1);
    QList<QPointF> points;
    qint64 first = 0;
    qint64 last = 0;
    for (qsizetype i = 0; i < chart.points.size(); ++i) {
        const auto& [ms, value] = chart.points[i];
        // first and last cover the NaN days too, so gaps at either end still widen the time range.
        first = i == 0 ? ms : std::min(first, ms);
        last = i == 0 ? ms : std::max(last, ms);
        if (!std::isfinite(value)) {
            // A new run starts only after a non-empty one, so values 3, NaN, NaN, 5 give the runs
            // {3} and {5}.
            if (!runs.last().isEmpty())
                runs.append(QList<QPointF>());
            continue;
        }
        points.append(QPointF(double(ms), value));
        runs.last().append(points.last());
    }
    // A trailing empty run is dropped; a lone empty first run stays so that line_ gets cleared.
    if (runs.size() > 1 && runs.last().isEmpty())
        runs.removeLast();
    line_->replace(drawn(runs.first(), first, last));
    // Extra series are matched to runs minus one. Surplus series are removed from the chart, which
    // hands ownership back, and are then deleted.
    while (moreLines_.size() > runs.size() - 1) {
        QLineSeries* gone = moreLines_.takeLast();
        qchart_->removeSeries(gone);
        delete gone;
    }
    while (moreLines_.size() < runs.size() - 1) {
        auto* more = new QLineSeries;
        qchart_->addSeries(more);
        more->attachAxis(x_);
        more->attachAxis(y_);
        moreLines_.append(more);
    }
    QList<QPointF> alone; // a day between two gaps draws no line: it gets a dot
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (i > 0)
            moreLines_[i - 1]->replace(drawn(runs[i], first, last));
        // A one-point run, including the first run, draws no line segment, so it is added to the
        // dots.
        if (runs[i].size() == 1)
            alone.append(runs[i].first());
    }
    dots_->replace(chart.dots() ? points : alone);
    // A day or two still get a span of days to sit in; marks are at least a day apart, so no date
    // shows twice.
    if (last - first < 2 * kDayMs) {
        // A single day at M becomes the range M minus one day to M plus one day.
        const qint64 middle = first + (last - first) / 2;
        first = middle - kDayMs;
        last = middle + kDayMs;
    }
    // Under three days, three marks keep the labels at least a day apart.
    x_->setTickCount(last - first < 3 * kDayMs ? 3 : 4);
    x_->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // Month before day in English; day before month otherwise.
    x_->setFormat(Lang::en() ? QStringLiteral("M/d") : QStringLiteral("d/M"));
    y_->setRange(chart.yMin, chart.yMax);
    // Anchoring at yMin makes the labelled steps start at the bottom of the scale.
    y_->setTickAnchor(chart.yMin);
    y_->setTickInterval(tickStep(chart.yMax - chart.yMin));
    if (chart.rule)
        rule_->replace({QPointF(double(first), *chart.rule), QPointF(double(last), *chart.rule)});
    else
        rule_->clear();
    ruleLabel_->setText(chart.ruleText());
    ruleLabel_->setVisible(chart.rule.has_value());
    // recolor runs after the series are rebuilt, so newly added extra lines get the pen too.
    recolor();
    placeRuleLabel();
}

void HistoryChartCard::recolor()
{
    // Colours are read from the theme at call time, so calling this again picks up a changed
    // appearance.
    const QColor color = seriesColor(chart_.color);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line_->setPen(pen);
    for (QLineSeries* more : std::as_const(moreLines_))
        more->setPen(pen);
    dots_->setColor(color);
    dots_->setBorderColor(color);
    QPen rulePen(systemRed(0.5), 1);
    rulePen.setDashPattern({4, 3});
    rule_->setPen(rulePen);
    ruleLabel_->setBrush(systemRed(0.7));

    const QColor labels = Tone::mutedText().now();
    const QColor grid = Tone::divider().now();
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(x_), static_cast<QAbstractAxis*>(y_)}) {
        axis->setLabelsColor(labels);
        axis->setLabelsFont(KitText::font(10));
        axis->setGridLineColor(grid);
        axis->setLinePenColor(grid);
        axis->setMinorGridLineVisible(false);
    }
}

void HistoryChartCard::placeRuleLabel()
{
    // Without a rule the label is hidden and keeps its old position.
    if (!chart_.rule)
        return;
    // The left end of the rule is mapped to chart coordinates; the label sits 2 px to the right
    // and just above the line.
    const QPointF at = qchart_->mapToPosition(QPointF(x_->min().toMSecsSinceEpoch(), *chart_.rule), rule_);
    const QRectF box = ruleLabel_->boundingRect();
    ruleLabel_->setPos(at.x() + 2, at.y() - box.height() - 1);
}
