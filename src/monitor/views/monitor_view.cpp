/*
 * Builds the live monitor screen once as a fixed column: a header, a CPU/RAM pair, a
 * temperature/network pair and a readings card. refresh reads MonitorFigures from the monitor, or
 * makes a default set carrying only the processor count when there is no monitor, and showFigures
 * writes texts, sparkline values, colours and visibility into the members. The temperature chart
 * and the no-reading card share one grid cell, and showFigures shows only one of them. The
 * download and upload sparklines overlap in another cell and share one vertical scale.
 */
#include "monitor/views/monitor_view.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/page_header.h"
#include "kit/views/rows.h"
#include "kit/views/spark.h"
#include "kit/views/text_label.h"
#include "monitor/monitor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const Tone kBlue = Tone::pair(QColor(0, 122, 255), QColor(10, 132, 255));
const Tone kPurple = Tone::pair(QColor(175, 82, 222), QColor(191, 90, 242));

// Sparklines are 64 points high where the window allows, and give way down to 36 at the minimum
// window size so that every card stays in view.
constexpr int kSparkHeight = 64;
constexpr int kSparkMin = 36;
constexpr int kCardPadding = 16;
constexpr int kGap = 10;

// A chart's sparkline: 64 points high when there is room, down to kSparkMin when there is not.
class ChartSpark : public Spark {
public:
    // Starts with no values against a top of 1.0. The minimum and maximum heights let the layout
    // shrink each sparkline from 64 down to 36 points when the window is short.
    ChartSpark(const Tone& color, bool fill, qreal lineWidth) : Spark({}, 1.0, color, fill, lineWidth)
    {
        setMinimumHeight(kSparkMin);
        setMaximumHeight(kSparkHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return QSize(120, kSparkHeight); }
    // A zero minimum width lets cards narrow freely; only the height has a floor.
    QSize minimumSizeHint() const override { return QSize(0, kSparkMin); }
};

// The chart is value-initialised, so every pointer is null until it is set here. The value and
// subtitle take a Fixed vertical policy, so when height runs short only the sparkline gives way.
MonitorView::Chart makeChart(const QString& title, const Tone& color)
{
    MonitorView::Chart c{};
    c.card = new Card(kCardPadding);
    c.title = new CardTitle(title);
    c.card->addWidget(c.title);
    TextStyle valueStyle{26, QFont::Bold, Tone::primaryText()};
    valueStyle.minScale = 0.6;
    c.value = new TextLabel(QString(), valueStyle);
    c.value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    c.card->addWidget(c.value);
    TextStyle subStyle{12, QFont::Normal, Tone::mutedText()};
    subStyle.minScale = 0.85;
    c.sub = new TextLabel(QString(), subStyle);
    c.sub->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    c.card->addWidget(c.sub);
    c.card->addSpacing(8);
    c.spark = new ChartSpark(color, true, 2);
    c.card->addWidget(c.spark);
    return c;
}

// Puts two widgets side by side with equal stretch, so each takes half the row.
QHBoxLayout* pair(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

} // namespace

// processors is kept so that refresh can still fill the CPU subtitle when monitor is null.
MonitorView::MonitorView(Monitor* monitor, int processors, QWidget* parent)
    : QWidget(parent), monitor_(monitor), processors_(processors),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    // The screen fits the main window at its minimum size: the sparklines give way, nothing scrolls.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(
        new PageHeader(L("Theo dõi"), L("Cập nhật mỗi 2 giây · 5 phút gần nhất · cũng có trên thanh menu")));

    cpu_ = makeChart(QStringLiteral("CPU"), kBlue);
    ram_ = makeChart(QStringLiteral("RAM"), kPurple);
    column->addLayout(pair(cpu_.card, ram_.card));
    column->addSpacing(kGap);

    // Temperature: the chart, or what is known without a reading. Both share one place.
    auto* tempPlace = new QWidget;
    // Both cards are placed in cell 0,0 and overlap. showFigures makes exactly one visible, so the
    // slot keeps its place in the pair either way.
    auto* tempBox = new QGridLayout(tempPlace);
    tempBox->setContentsMargins(0, 0, 0, 0);
    temp_ = makeChart(L("Nhiệt độ CPU"), Theme::green2());
    tempBox->addWidget(temp_.card, 0, 0);
    noTemp_ = new Card(kCardPadding);
    noTemp_->addWidget(new CardTitle(L("Nhiệt độ & quạt")));
    noTemp_->addWidget(new TextLabel(L("Không đọc được"), 22, QFont::Bold, Tone::mutedText()));
    TextStyle explainStyle{12, QFont::Normal, Tone::mutedText()};
    explainStyle.wrap = true;
    noTemp_->addWidget(new TextLabel(
        L("Máy này không cho đọc cảm biến nhiệt — {app} không hiển thị số ước đoán."), explainStyle));
    noTempFan_ = new TextLabel(QString(), 13, QFont::Normal, Tone::primaryText());
    noTemp_->addSpacing(6);
    noTemp_->addWidget(noTempFan_);
    // Pushes the no-reading card's content to the top when the cell is taller than the content.
    noTemp_->content()->addStretch(1);
    tempBox->addWidget(noTemp_, 0, 0);

    net_ = new Card(kCardPadding);
    netTitle_ = new CardTitle(L("Mạng"));
    net_->addWidget(netTitle_);
    auto* rates = new QHBoxLayout;
    rates->setSpacing(14);
    TextStyle downStyle{22, QFont::Bold, Tone::primaryText()};
    downStyle.minScale = 0.7;
    down_ = new TextLabel(QString(), downStyle);
    down_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rates->addWidget(down_, 0, Qt::AlignBottom);
    TextStyle upStyle{15, QFont::DemiBold, Tone::secondaryText()};
    upStyle.minScale = 0.8;
    up_ = new TextLabel(QString(), upStyle);
    rates->addWidget(up_, 0, Qt::AlignBottom);
    rates->addStretch(1);
    net_->addLayout(rates);
    net_->addSpacing(8);
    auto* lines = new QWidget;
    lines->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* linesBox = new QGridLayout(lines);
    linesBox->setContentsMargins(0, 0, 0, 0);
    // The download line is filled and 2 wide; the upload line is unfilled and 1.5 wide.
    downSpark_ = new ChartSpark(Theme::green2(), true, 2);
    upSpark_ = new ChartSpark(kBlue, false, 1.5);
    linesBox->addWidget(downSpark_, 0, 0);
    // Both sparklines share cell 0,0. upSpark_ is created after downSpark_, so as the later
    // sibling it is painted over it.
    linesBox->addWidget(upSpark_, 0, 0);
    net_->addWidget(lines);
    column->addLayout(pair(tempPlace, net_));
    column->addSpacing(kGap);

    auto* readingsCard = new Card(10);
    readings_ = new Rows;
    readingsCard->addWidget(readings_);
    // A Fixed vertical policy keeps the readings card at its hinted height; the stretch below
    // takes the remaining space.
    readingsCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(readingsCard);
    column->addStretch(1);

    // With a null monitor nothing is connected, so the view keeps the default figures from the
    // first refresh and never updates.
    if (monitor_)
        connect(monitor_, &Monitor::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void MonitorView::refresh()
{
    // With no monitor, the default figures carry only the processor count, so the CPU subtitle
    // still shows it while the other figures stay at their defaults.
    showFigures(monitor_ ? MonitorFigures::read(*monitor_, processors_) : [this] {
        MonitorFigures f;
        f.processors = processors_;
        return f;
    }());
}

void MonitorView::showFigures(const MonitorFigures& f)
{
    namespace R = MonitorRules;
    cpu_.value->setText(R::cpuValue(f.cpu));
    cpu_.sub->setText(R::cpuSub(f.processors));
    // CPU and RAM histories are drawn against a top of 1.0; temperature below uses 100.0 and
    // network uses a computed top.
    cpu_.spark->setValues(f.cpuHistory, 1.0);

    ram_.value->setText(R::ramValue(f.ramUsed, f.ramTotal));
    ram_.sub->setText(R::ramSub(f.ramApp, f.ramWired, f.ramCompressed));
    ram_.spark->setValues(f.ramHistory, 1.0);

    // Which card shows depends only on whether there is a temperature reading; fan speed alone
    // never brings back the chart.
    temp_.card->setVisible(f.tempC.has_value());
    noTemp_->setVisible(!f.tempC);
    if (f.tempC) {
        temp_.value->setText(R::tempValue(*f.tempC));
        temp_.sub->setText(R::fanSub(f.fanRPM));
        // The sparkline switches colour each refresh as R::hot decides, so it returns to green
        // once the temperature drops.
        temp_.spark->setColor(R::hot(*f.tempC) ? Tone(Theme::orange()) : Tone(Theme::green2()));
        temp_.spark->setValues(f.tempHistory, 100.0);
    } else {
        noTempFan_->setVisible(f.fanRPM.has_value());
        // The text is cleared when there is no fan reading, so a stale rpm cannot reappear when
        // the label is shown again.
        noTempFan_->setText(f.fanRPM ? R::fanLine(*f.fanRPM) : QString());
    }

    netTitle_->setText(R::netTitle(f.netIface));
    down_->setText(R::downRate(f.netDown));
    up_->setText(R::upRate(f.netUp));
    // Both lines take one shared top from the two histories, so in the overlapped cell equal rates
    // are drawn at equal heights.
    const double top = R::netMax(f.downHistory, f.upHistory);
    downSpark_->setValues(f.downHistory, top);
    upSpark_->setValues(f.upHistory, top);

    // The readings list is rebuilt in full on each refresh.
    QList<Rows::Item> items;
    for (const R::Row& r : R::readings(f))
        items.append({r.label, r.value});
    readings_->setItems(items);
}
