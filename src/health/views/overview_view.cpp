/*
 * Builds the health screen's overview tab once: score ring, battery and SSD cards, machine facts,
 * disk space and a valuation tip, keeping pointers to every piece refresh() rewrites. Each refresh
 * reads the health model's report, asks OverviewRules for the texts, levels and bar values, and
 * only places them; while the model still holds the placeholder, the reading card stands in for
 * all the cards. The model's change signal reaches refresh() through refreshLater_, and the
 * constructor calls refresh() once so the first paint already matches the report.
 */
#include "health/views/overview_view.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "health/overview_rules.h"
#include "health/views/band_tone.h"
#include "health/views/ring_card.h"
#include "kit/coalesced_call.h"
#include "kit/maker_site.h"
#include "kit/views/bar.h"
#include "kit/views/card.h"
#include "kit/views/card_row.h"
#include "kit/views/green_button.h"
#include "kit/views/layout_parts.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/reading_card.h"
#include "kit/views/ring.h"
#include "kit/views/rows.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/term_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "kit/views/tip.h"
#include "shell/navigation.h"
#include "ui/dashboard_figures.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A right-aligned, wrapping value for a row, empty until refresh() fills it.
TextLabel* rowValue(QFont::Weight weight = QFont::Normal)
{
    TextStyle s{13.5, weight, Tone::primaryText()};
    s.wrap = true;
    s.align = Qt::AlignRight;
    return new TextLabel(QString(), s);
}

} // namespace

OverviewView::OverviewView(HealthModel& health, Navigation& nav, QWidget* parent)
    : QWidget(parent), health_(health), nav_(nav),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* page = column(content, 14);

    header_ = new PageHeader(QString(), QString());
    header_->layout()->setContentsMargins(0, 0, 0, 14); // a little closer to the cards
    // Wrapping the title keeps a long machine name from widening the page.
    header_->wrap(header_->titleLabel());               // the machine's name, however long
    page->addWidget(header_);

    // Until the first scan ends the cards give way to the reading.
    reading_ = new ReadingCard(HealthReport::readingTitle(), HealthReport::readingText());
    page->addWidget(reading_);
    figures_ = new QWidget;
    auto* figures = column(figures_, 14);

    // Score, battery and SSD.
    auto* topRow = new QWidget;
    auto* cards = new CardRow(CardRowSpec{14, 330, 200}, topRow);

    auto* scoreCard = new RingCard(32);
    score_ = scoreCard->figure();
    scoreCard->caption()->setText(QStringLiteral("/100"));
    scoreRing_ = scoreCard->ring();
    auto* scoreTitle = new CardTitle(L("Điểm sức khoẻ"));
    scoreTitle->setContentsMargins(0, 0, 0, 0);
    scoreCard->addText(scoreTitle);
    verdictTitle_ = wrapped(18, Tone::primaryText(), QFont::Bold);
    scoreCard->addText(verdictTitle_);
    verdictDetail_ = wrapped(12.5, Tone::mutedText());
    scoreCard->addText(verdictDetail_);
    cards->addWidget(scoreCard);

    auto* batteryCard = new Card(18);
    batteryCard->addWidget(new CardTitle(L("Pin")));
    // The battery card holds two alternatives, a figure block and a plug block; refresh() shows
    // exactly one of them.
    batteryFigure_ = new QWidget;
    auto* figure = column(batteryFigure_, 0);
    batteryValue_ = new TextLabel(QString(), TextStyle{28, QFont::Bold, Tone::primaryText()});
    figure->addWidget(batteryValue_);
    batteryCaption_ = wrapped(12.5, Tone::mutedText());
    figure->addWidget(batteryCaption_);
    batteryBar_ = new Bar(0, Tone::signal(Level::ok));
    figure->addWidget(batteryBar_);
    figure->addSpacing(12);
    batteryPill_ = new Pill(QString(), Level::ok);
    figure->addWidget(batteryPill_, 0, Qt::AlignLeft);
    batteryCard->addWidget(batteryFigure_);
    batteryPlug_ = new QWidget;
    auto* plug = column(batteryPlug_, 0);
    plug->addWidget(new SymbolLabel(QStringLiteral("powerplug"), 24, Tone::level(Level::ok)), 0,
                    Qt::AlignLeft);
    plug->addSpacing(4);
    plugTitle_ = wrapped(16, Tone::primaryText(), QFont::DemiBold);
    plug->addWidget(plugTitle_);
    plugText_ = wrapped(12.5, Tone::mutedText());
    plug->addWidget(plugText_);
    batteryCard->addWidget(batteryPlug_);
    cards->addWidget(batteryCard);

    auto* ssdCard = new Card(18);
    ssdCard->addWidget(new CardTitle(L("Ổ SSD")));
    ssdValue_ = new TextLabel(QString(), TextStyle{28, QFont::Bold, Tone::primaryText()});
    ssdCard->addWidget(ssdValue_);
    ssdCaption_ = wrapped(12.5, Tone::mutedText());
    ssdCard->addWidget(ssdCaption_);
    ssdBar_ = new Bar(0, Tone::signal(Level::ok));
    ssdCard->addWidget(ssdBar_);
    ssdCard->addSpacing(12);
    freePill_ = new Pill(QString(), Level::ok);
    ssdCard->addWidget(freePill_, 0, Qt::AlignLeft);
    cards->addWidget(ssdCard);
    figures->addWidget(topRow);

    // Machine facts and disk space.
    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(14);
    auto* machineCard = new Card(18);
    machineCard->addWidget(new CardTitle(L("Thông tin máy")));
    machine_ = new Rows;
    // The number of machine rows is fixed here from the report of the moment; later refreshes only
    // rewrite labels and values.
    for (const OverviewRules::Row& r : OverviewRules::machineRows(health_.report())) {
        machineValues_.append(rowValue());
        machine_->addRow(r.label, machineValues_.last());
    }
    machineCard->addWidget(machine_);
    bottomRow->addWidget(machineCard, 1);

    auto* diskCard = new Card(18);
    diskCard->addWidget(new CardTitle(L("Dung lượng")));
    auto* disk = new Rows;
    total_ = rowValue();
    disk->addRow(L("Tổng"), total_);
    used_ = rowValue();
    disk->addRow(L("Đã dùng"), used_);
    free_ = rowValue(QFont::Bold);
    disk->addRow(L("Còn trống"), free_);
    link_ = new TextButton(0, 0);
    linkText_ = link_->addText(QString(), TextStyle{13.5, QFont::Normal, Tone::level(Level::ok)});
    // The link opens MakerSite whatever text it shows.
    connect(link_, &QAbstractButton::clicked, this, [] { MakerSite::open(); });
    disk->addRow(L("Gợi ý"), link_);
    diskCard->addWidget(disk);
    bottomRow->addWidget(diskCard, 1);
    figures->addLayout(bottomRow);
    page->addWidget(figures_);

    tip_ = new Tip(QStringLiteral("bubble.left.and.bubble.right"), QString(), OverviewRules::valuationText());
    valuation_ = new GreenButton(OverviewRules::valuationButton(), false);
    // The button only asks navigation to open valuation; this view does nothing more.
    connect(valuation_, &QAbstractButton::clicked, this, [this] { nav_.openValuation(); });
    tip_->addButton(valuation_);
    page->addWidget(tip_);
    page->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void OverviewView::refresh()
{
    const HealthReport& r = health_.report();
    const bool reading = health_.isPlaceholder();
    const QString name = dashboardName(r.machine, reading);
    // The tip is retitled even while reading, since the name comes from dashboardName with the
    // reading flag.
    tip_->setTexts(OverviewRules::valuationTitle(name), OverviewRules::valuationText());
    reading_->setVisible(reading);
    figures_->setVisible(!reading);
    // While reading, the header shows the reading title and the cards keep their last values
    // behind the reading card.
    if (reading) {
        header_->setTexts(name, HealthReport::readingTitle());
        return;
    }
    header_->setTexts(name, OverviewRules::subLine(r));

    const OverviewRules::ScoreCard score = OverviewRules::scoreCard(r);
    // An absent score gives an empty ring in the band of 0 and a dash. Example: 72 gives a ring of
    // 0.72 and "72".
    scoreRing_->setValue(score.score ? double(*score.score) / 100.0 : 0.0);
    scoreRing_->setColor(Tone::signal(OverviewRules::scoreBand(score.score.value_or(0))));
    score_->setText(score.score ? QString::number(*score.score) : QStringLiteral("—"));
    verdictTitle_->setText(score.title);
    verdictDetail_->setText(score.detail);

    const OverviewRules::BatteryCard b = OverviewRules::batteryCard(r);
    // The plug block stands in for the figure when the rules give no battery figure, such as on a
    // Mac without a battery.
    batteryFigure_->setVisible(b.hasFigure);
    batteryPlug_->setVisible(!b.hasFigure);
    batteryValue_->setText(b.figure);
    batteryValue_->setTone(figureTone(b.level));
    batteryCaption_->setText(b.caption);
    batteryBar_->setValue(b.bar);
    // A battery figure with no level still draws its bar in the ok colour.
    batteryBar_->setColor(Tone::signal(b.level.value_or(Level::ok)));
    batteryPill_->setText(b.pill);
    batteryPill_->setLevel(b.pillLevel);
    // An empty pill text hides the pill.
    batteryPill_->setVisible(!b.pill.isEmpty());
    plugTitle_->setText(b.plugTitle);
    plugText_->setText(b.plugText);

    const OverviewRules::SSDCard s = OverviewRules::ssdCard(r);
    ssdValue_->setText(s.figure);
    ssdValue_->setTone(figureTone(s.level));
    ssdCaption_->setText(s.caption);
    ssdBar_->setValue(s.bar);
    ssdBar_->setColor(Tone::signal(s.barBand));
    freePill_->setText(s.pill);
    freePill_->setLevel(s.pillLevel);
    freePill_->setVisible(!s.pill.isEmpty());

    const QList<OverviewRules::Row> rows = OverviewRules::machineRows(r);
    // Bounded by both counts, so rows beyond those built in the constructor are dropped and
    // missing rows leave the last values in place.
    for (qsizetype i = 0; i < rows.size() && i < machineValues_.size(); ++i) {
        machine_->labelAt(int(i))->setTerm(rows[i].label);
        machineValues_[i]->setText(rows[i].value);
    }

    const OverviewRules::DiskCard d = OverviewRules::diskCard(r.ssd);
    total_->setText(d.total);
    used_->setText(d.used);
    free_->setText(d.free);
    // The free figure turns orange when the rules judge the space low.
    free_->setTone(d.low ? Tone::level(Level::warn) : Tone::primaryText());
    linkText_->setText(d.link);
}
