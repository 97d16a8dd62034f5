#pragma once

#include "monitor/history_rules.h"

#include <QWidget>

class Card;
class CoalescedCall;
class HistoryChartCard;
class PageHeader;
class Pill;
class Rows;
class TextLabel;

// The health history screen: two trend charts (battery capacity or the overall score, SSD wear or
// free space), the battery forecast and the newest sample, or an empty card before the first
// sample. It follows the store and refreshes in place; it has no buttons and changes nothing.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    explicit HistoryView(const HistoryStore& store, QWidget* parent = nullptr);

    // Reads the store and refreshes every piece now.
    void refresh();
    void showFigures(const HistoryFigures& f);

    const HistoryFigures& figures() const { return figures_; }
    PageHeader* header() const { return header_; }
    Pill* samplePill() const { return pill_; }
    Card* emptyCard() const { return empty_; }
    HistoryChartCard* leftChart() const { return left_; }
    HistoryChartCard* rightChart() const { return right_; }
    TextLabel* forecastText() const { return forecast_; }
    TextLabel* trendText() const { return trend_; }
    Rows* newestRows() const { return newest_; }

private:
    const HistoryStore& store_;
    CoalescedCall* refreshLater_;
    HistoryFigures figures_;
    PageHeader* header_;
    Pill* pill_;
    Card* empty_;
    QWidget* filled_;
    HistoryChartCard* left_;
    HistoryChartCard* right_;
    TextLabel* forecast_;
    TextLabel* trend_;
    Rows* newest_;
};
