/*
 * Builds the battery tab's widgets once in the constructor and keeps pointers to every piece that
 * changes; refresh() then reads the health model's current report and rewrites texts, tones and
 * visibility in place, taking every decision from BatteryTabRules. The model's change signal
 * reaches refresh() through refreshLater_, and the two button actions flip a flag and refresh at
 * once. The signal entries are the one part built on demand: showSignals() grows or shrinks them
 * to the analysis' list.
 */
#include "health/views/battery_view.h"

#include "foundation/lang.h"
#include "health/battery_tab_rules.h"
#include "health/health_model.h"
#include "health/views/band_tone.h"
#include "health/views/ring_card.h"
#include "kit/coalesced_call.h"
#include "kit/maker_site.h"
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
#include "kit/views/text_label.h"
#include "kit/views/tip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Keeps only each row's label and value, in the rows' order.
QList<Rows::Item> items(const QList<BatteryTabRules::Row>& rows)
{
    QList<Rows::Item> out;
    for (const BatteryTabRules::Row& r : rows)
        out.append({r.label, r.value});
    return out;
}

// The info level, and any value the switch does not return for, falls back to the primary text
// colour.
Tone signalTone(BatteryLevel level)
{
    switch (level) {
    case BatteryLevel::warn:
        return Tone::level(Level::warn);
    case BatteryLevel::bad:
        return Tone::level(Level::bad);
    case BatteryLevel::info:
        break;
    }
    return Tone::primaryText();
}

} // namespace

BatteryView::BatteryView(const ScreenContext& context, QWidget* parent)
    : QWidget(parent), health_(context.health), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* page = column(content, 14);
    // The subtitle stays empty until refresh() fills it from the machine.
    header_ = new PageHeader(L("Pin"), QString());
    header_->layout()->setContentsMargins(0, 0, 0, 14);
    page->addWidget(header_);

    // Until the first scan ends neither page is known.
    reading_ = new ReadingCard(HealthReport::readingTitle(), HealthReport::readingText());
    page->addWidget(reading_);

    // The page of a Mac with a battery.
    batteryPage_ = new QWidget;
    auto* blocks = column(batteryPage_, 14);

    auto* summary = new QWidget;
    auto* cards = new CardRow(CardRowSpec{14, 330, 200}, summary);
    auto* verdictCard = new RingCard(30);
    ringFigure_ = verdictCard->figure();
    ringCaption_ = verdictCard->caption();
    ring_ = verdictCard->ring();
    pill_ = new Pill(QString(), Level::ok);
    verdictCard->addText(pill_, Qt::AlignLeft);
    headline_ = wrapped(18, Tone::primaryText(), QFont::Bold);
    verdictCard->addText(headline_);
    detail_ = wrapped(12.5, Tone::mutedText());
    verdictCard->addText(detail_);
    cards->addWidget(verdictCard);

    auto* figuresCard = new Card(18);
    auto* figuresLine = new QHBoxLayout;
    figuresLine->setSpacing(22);
    // Builds one column (title, large figure, caption) and hands the figure and caption back
    // through the reference parameters; it writes into figuresLine, so it is only usable while
    // that layout is being filled.
    const auto figureColumn = [&](const QString& title, TextLabel*& figure, TextLabel*& caption) {
        auto* c = new QVBoxLayout;
        c->setSpacing(3);
        c->addWidget(new CardTitle(title));
        figure = new TextLabel(QString(), TextStyle{34, QFont::Bold, Tone::primaryText()});
        c->addWidget(figure);
        caption = wrapped(11.5, Tone::mutedText());
        c->addWidget(caption);
        c->addStretch(1);
        figuresLine->addLayout(c, 1);
    };
    // This caption never changes, so no member keeps it.
    TextLabel* reportedCaption = nullptr;
    figureColumn(L("Hệ thống báo"), reported_, reportedCaption);
    reportedCaption->setText(L("Tình trạng pin / Dung lượng tối đa"));
    figureColumn(L("Thực tế"), actual_, actualCaption_);
    figuresCard->addLayout(figuresLine);
    cards->addWidget(figuresCard);
    blocks->addWidget(summary);

    signalsCard_ = new Card(18);
    signalsCard_->addWidget(new CardTitle(L("Dấu hiệu cần chú ý")));
    signalsList_ = new QVBoxLayout;
    signalsList_->setSpacing(0);
    signalsCard_->addLayout(signalsList_);
    blocks->addWidget(signalsCard_);

    auto* figuresBlock = new Card(18);
    figuresBlock->addWidget(new CardTitle(L("Số liệu pin")));
    figures_ = new Rows;
    figuresBlock->addWidget(figures_);
    buttons_ = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons_);
    buttonRow->setContentsMargins(0, 8, 0, 0);
    buttonRow->setSpacing(10);
    buttonRow->addStretch(1);
    // Titles start in their false state; refresh() sets them from the flags.
    techButton_ = new GreenButton(BatteryTabRules::techButtonTitle(false), true);
    connect(techButton_, &QAbstractButton::clicked, this, &BatteryView::toggleTech);
    buttonRow->addWidget(techButton_);
    copyButton_ = new GreenButton(BatteryTabRules::copyButtonTitle(false), true);
    connect(copyButton_, &QAbstractButton::clicked, this, &BatteryView::copyReport);
    buttonRow->addWidget(copyButton_);
    buttonRow->addStretch(1);
    figuresBlock->addWidget(buttons_);
    tech_ = new Rows;
    tech_->setContentsMargins(0, 6, 0, 0);
    figuresBlock->addWidget(tech_);
    blocks->addWidget(figuresBlock);

    // The battery's extra cards close the tab; another subsystem's views build them.
    extraCards_ = new QVBoxLayout;
    extraCards_->setContentsMargins(0, 0, 0, 0);
    // The registry may give no widget; the slot then stays empty.
    if (QWidget* extra = context.pages.makeBatteryExtraCards(context))
        extraCards_->addWidget(extra);
    blocks->addLayout(extraCards_);
    page->addWidget(batteryPage_);

    // The page of a Mac without a battery.
    noBatteryPage_ = new QWidget;
    auto* none = column(noBatteryPage_, 14);
    auto* noneCard = new Card(36);
    auto* noneColumn = new QVBoxLayout;
    noneColumn->setSpacing(12);
    // The centred text is held between two stretches with a 440 maximum width, so it wraps in the
    // middle of wide windows.
    noneColumn->addWidget(new SymbolLabel(QStringLiteral("powerplug.fill"), 40, Tone::level(Level::ok)), 0,
                          Qt::AlignHCenter);
    auto* noneTitle = wrapped(20, Tone::primaryText(), QFont::Bold, Qt::AlignHCenter);
    noneTitle->setText(BatteryTabRules::noBatteryTitle());
    noneColumn->addWidget(noneTitle);
    noBatteryText_ = wrapped(13.5, Tone::mutedText(), QFont::Normal, Qt::AlignHCenter);
    noBatteryText_->setMaximumWidth(440);
    auto* textLine = new QHBoxLayout;
    textLine->addStretch(1);
    textLine->addWidget(noBatteryText_, 100);
    textLine->addStretch(1);
    noneColumn->addLayout(textLine);
    noneColumn->addWidget(new Pill(L("Không áp dụng"), Level::ok), 0, Qt::AlignHCenter);
    noneCard->addLayout(noneColumn);
    none->addWidget(noneCard);
    auto* tip =
        new Tip(QStringLiteral("lightbulb"), L("Mẹo cho máy để bàn"),
                L("Nên dùng bộ lưu điện (UPS) để tránh mất điện đột ngột làm hỏng dữ liệu trên SSD."));
    auto* more = new GreenButton(L("Đọc thêm"), true);
    connect(more, &QAbstractButton::clicked, this, [] { MakerSite::open(); });
    tip->addButton(more);
    none->addWidget(tip);
    page->addWidget(noBatteryPage_);
    page->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // Model changes are not drawn directly: they request refreshLater_, whose call runs refresh().
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Filled once now so the first paint already matches the report.
    refresh();
}

void BatteryView::toggleTech()
{
    // The technical rows also need a truth analysis to show; see the end of refresh().
    showTech_ = !showTech_;
    refresh();
}

void BatteryView::copyReport()
{
    const BatteryInfo& b = health_.report().battery;
    // Without a truth analysis there is no report text, so nothing is copied and the flag stays as
    // it was.
    if (!b.truth)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared before the new text is set.
    clipboard->clear();
    clipboard->setText(b.truth->reportText());
    // Stays true for the life of this view; only a new view starts it false again.
    copied_ = true;
    refresh();
}

void BatteryView::refresh()
{
    const HealthReport& r = health_.report();
    const BatteryInfo& b = r.battery;
    // While the placeholder stands, only the header and the reading card change; the early return
    // leaves every battery widget as it last was.
    const bool reading = health_.isPlaceholder();
    header_->setTexts(L("Pin"),
                      reading ? HealthReport::readingTitle() : BatteryTabRules::subtitle(r.machine));
    reading_->setVisible(reading);
    batteryPage_->setVisible(!reading && b.present);
    noBatteryPage_->setVisible(!reading && !b.present);
    if (reading)
        return;
    // Set before the presence check, so the no-battery text follows the machine whichever page
    // shows.
    noBatteryText_->setText(BatteryTabRules::noBatteryText(r.machine.marketingName()));
    if (!b.present)
        return;

    const std::optional<std::int64_t> health = BatteryTabRules::shownHealth(b);
    // An absent health gives an empty ring in the band of 0 and a muted figure. Example: 87 gives
    // a ring of 0.87.
    ring_->setValue(health ? double(*health) / 100.0 : 0.0);
    ring_->setColor(Tone::signal(BatteryTabRules::healthBand(health.value_or(0))));
    ringFigure_->setText(BatteryTabRules::percentText(health));
    ringFigure_->setTone(health ? Tone::primaryText() : Tone::mutedText());
    ringCaption_->setText(BatteryTabRules::ringCaption(b));

    const BatteryTabRules::Verdict v = BatteryTabRules::verdict(b);
    pill_->setText(v.pill);
    pill_->setLevel(v.pillLevel);
    // An empty pill text hides the pill rather than showing a blank one.
    pill_->setVisible(!v.pill.isEmpty());
    headline_->setText(v.headline);
    headline_->setTone(v.headlineBad ? Tone::level(Level::bad) : Tone::primaryText());
    detail_->setText(v.detail);
    detail_->setVisible(!v.detail.isEmpty());

    const std::optional<std::int64_t> reported = b.reportedPercent();
    reported_->setText(BatteryTabRules::percentText(reported));
    // An absent reported figure is muted; a present one is orange when the analysis judges the
    // battery tampered with, else primary.
    if (!reported)
        reported_->setTone(Tone::mutedText());
    else
        reported_->setTone(BatteryTabRules::tampered(b) ? Tone::level(Level::warn) : Tone::primaryText());
    actual_->setText(BatteryTabRules::percentText(BatteryTabRules::actualFigure(b)));
    actual_->setTone(figureTone(BatteryTabRules::actualLevel(b)));
    actualCaption_->setText(BatteryTabRules::actualCaption(b));

    showSignals();

    figures_->setItems(items(BatteryTabRules::figureRows(b)));
    // The technical and copy buttons act only on the truth analysis, so they show only with one.
    buttons_->setVisible(b.truth.has_value());
    techButton_->setTitle(BatteryTabRules::techButtonTitle(showTech_));
    copyButton_->setTitle(BatteryTabRules::copyButtonTitle(copied_));
    tech_->setItems(items(BatteryTabRules::techRows(b)));
    // The styles are applied after setItems each time, to every row the table holds now; a value
    // that is not a TextLabel keeps its own style.
    TextStyle mono{12, QFont::Normal, Tone::primaryText()};
    mono.monospace = true;
    mono.wrap = true;
    mono.align = Qt::AlignRight;
    TextStyle monoLabel{12, QFont::Normal, Tone::secondaryText()};
    monoLabel.monospace = true;
    for (int i = 0; i < tech_->count(); ++i) {
        tech_->labelAt(i)->termText()->setStyle(monoLabel);
        if (auto* value = qobject_cast<TextLabel*>(tech_->valueAt(i)))
            value->setStyle(mono);
    }
    // Shown only when toggled on, with a truth analysis and at least one row.
    tech_->setVisible(showTech_ && b.truth && tech_->count() > 0);
}

// Reuses the entries built by earlier calls: surplus ones are deleted from the end, and a new one
// is built only when the index reaches the current count. Each entry holds two labels, title first
// then detail, and the lookup below relies on that order.
void BatteryView::showSignals()
{
    const BatteryInfo& b = health_.report().battery;
    // No truth analysis gives an empty list, which hides the card and deletes every entry.
    const QList<BatterySignal> list = b.truth ? b.truth->signals : QList<BatterySignal>();
    signalsCard_->setVisible(!list.isEmpty());
    while (signals_.size() > list.size())
        delete signals_.takeLast();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i == signals_.size()) {
            auto* entry = new QWidget;
            auto* c = column(entry, 2);
            c->setContentsMargins(0, 3, 0, 3);
            c->addWidget(wrapped(13.5, Tone::primaryText(), QFont::DemiBold));
            c->addWidget(wrapped(12, Tone::mutedText()));
            signalsList_->addWidget(entry);
            signals_.append(entry);
        }
        const QList<TextLabel*> texts = signals_[i]->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
        texts[0]->setText(QStringLiteral("• ") + list[i].title);
        texts[0]->setTone(signalTone(list[i].level));
        texts[1]->setText(list[i].detail);
    }
}
