/*
 * Builds the health history screen once and then refreshes it in place from the store. The screen
 * is a header with a demonstration pill, an empty-state card, and a filled area holding two chart
 * cards, a forecast card and a newest-sample card, all inside a Scroller. refresh reads
 * HistoryFigures from the store and hands them to showFigures, which shows either the empty card
 * or the filled area and pushes texts, charts and rows into the widgets kept as members. Store
 * change signals reach refresh only through refreshLater_'s request, not by direct calls.
 */
#include "monitor/views/history_view.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/rows.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "monitor/views/history_chart_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Each chart card gets this fixed height, so the two charts in one row always match in height
// whatever their contents.
constexpr int kChartHeight = 230;

// Copies each label/value pair into a Rows item, keeping their order; an empty list gives no rows.
QList<Rows::Item> rowItems(const QList<QPair<QString, QString>>& rows)
{
    QList<Rows::Item> items;
    for (const auto& [label, value] : rows)
        items.append({label, value});
    return items;
}

} // namespace

// The store is held by reference, so it must outlive the view. refreshLater_ is parented to this
// view and ends with it.
HistoryView::HistoryView(const HistoryStore& store, QWidget* parent)
    : QWidget(parent), store_(store), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Header, with the demonstration pill beside it.
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    header_ = new PageHeader(L("Lịch sử sức khoẻ"), QString());
    headerRow->addWidget(header_, 1, Qt::AlignBottom);
    pill_ = new Pill(L("Dữ liệu minh hoạ"), Level::warn);
    auto* pillBox = new QVBoxLayout;
    // Both the header and the pill box are bottom-aligned; the 26-point bottom margin raises the
    // pill above the header's bottom edge.
    pillBox->setContentsMargins(0, 0, 0, 26);
    pillBox->addWidget(pill_);
    headerRow->addLayout(pillBox);
    headerRow->setAlignment(pillBox, Qt::AlignBottom);
    column->addLayout(headerRow);

    // Before the first sample.
    empty_ = new Card(30);
    auto* emptyBox = new QVBoxLayout;
    emptyBox->setSpacing(10);
    emptyBox->addWidget(new SymbolLabel(QStringLiteral("chart.xyaxis.line"), 34, Tone::green()), 0,
                        Qt::AlignHCenter);
    TextStyle emptyTitle{17, QFont::Bold, Tone::primaryText()};
    emptyTitle.align = Qt::AlignHCenter;
    emptyTitle.wrap = true;
    emptyBox->addWidget(new TextLabel(L("Chưa có dữ liệu"), emptyTitle));
    TextStyle emptyText{12.5, QFont::Normal, Tone::mutedText()};
    emptyText.align = Qt::AlignHCenter;
    emptyText.wrap = true;
    emptyBox->addWidget(new TextLabel(L("{app} ghi 1 mẫu mỗi ngày khi app mở hoặc chạy trên thanh menu. Quay "
                                        "lại sau vài ngày để xem xu hướng."),
                                      emptyText));
    empty_->addLayout(emptyBox);
    // A Maximum vertical policy keeps the empty card at its hinted height instead of stretching
    // it; the stretch added at the end takes the rest.
    empty_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column->addWidget(empty_);

    // The charts, the forecast and the newest sample.
    filled_ = new QWidget;
    auto* filled = new QVBoxLayout(filled_);
    filled->setContentsMargins(0, 0, 0, 0);
    filled->setSpacing(14);
    auto* charts = new QHBoxLayout;
    charts->setSpacing(14);
    left_ = new HistoryChartCard;
    right_ = new HistoryChartCard;
    // Both cards get stretch factor 1, so they split the row's width equally.
    for (HistoryChartCard* c : {left_, right_}) {
        c->setFixedHeight(kChartHeight);
        charts->addWidget(c, 1);
    }
    filled->addLayout(charts);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(14);
    auto* forecastCard = new Card(18);
    forecastCard->addWidget(new CardTitle(L("Dự báo pin")));
    TextStyle forecastStyle{13, QFont::Normal, Tone::primaryText()};
    forecastStyle.wrap = true;
    forecast_ = new TextLabel(QString(), forecastStyle);
    forecastCard->addWidget(forecast_);
    TextStyle trendStyle{11.5, QFont::Normal, Tone::mutedText()};
    trendStyle.wrap = true;
    trend_ = new TextLabel(QString(), trendStyle);
    trend_->setContentsMargins(0, 6, 0, 0);
    forecastCard->addWidget(trend_);
    auto* newestCard = new Card(18);
    newestCard->addWidget(new CardTitle(L("Mẫu gần nhất")));
    newest_ = new Rows;
    newestCard->addWidget(newest_);
    for (Card* c : {forecastCard, newestCard}) {
        c->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        // With a Maximum vertical policy and vertical centring, two cards of different heights sit
        // centred against each other rather than stretching to match.
        cards->addWidget(c, 1, Qt::AlignVCenter);
    }
    filled->addLayout(cards);
    column->addWidget(filled_);
    // Takes any leftover height so the cards stay at the top of the scroll area.
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    connect(&store_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Fills every widget before the first show, so the empty or filled state is right from the
    // start.
    refresh();
}

void HistoryView::refresh()
{
    showFigures(HistoryFigures::read(store_));
}

void HistoryView::showFigures(const HistoryFigures& f)
{
    // Stored before the early return, so figures() also reports the empty case.
    figures_ = f;
    header_->setTexts(L("Lịch sử sức khoẻ"), f.subtitle);
    pill_->setVisible(f.samplePill);
    // Exactly one of the two areas is visible. In the empty case the charts and labels keep their
    // previous contents; they are only hidden.
    empty_->setVisible(f.empty);
    filled_->setVisible(!f.empty);
    if (f.empty)
        return;
    left_->setChart(f.left);
    right_->setChart(f.right);
    forecast_->setText(f.forecast);
    trend_->setText(f.trend);
    // Hiding an empty trend line also removes its 6-point top margin, so no gap is left under the
    // forecast.
    trend_->setVisible(!f.trend.isEmpty());
    newest_->setItems(rowItems(f.newest));
}
