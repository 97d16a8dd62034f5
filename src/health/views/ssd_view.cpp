/*
 * Builds the SSD tab as one scrolling column: the header, the reading card, a block with the three
 * summary cards and the details card, then the tip. refresh fills every piece from the health
 * model's report through SSDTabRules and ssdDetailRows. Model changes reach refresh through a
 * CoalescedCall, so a burst of changes causes one refresh.
 */
#include "health/views/ssd_view.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "health/ssd_detail_rows.h"
#include "health/ssd_tab_rules.h"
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
#include "kit/views/scroller.h"
#include "kit/views/ssd_detail_grid.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"
#include "kit/views/tip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SSDView::SSDView(HealthModel& health, QWidget* parent)
    : QWidget(parent), health_(health), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* page = column(content, 14);
    page->setContentsMargins(0, 0, 0, 6);
    header_ = new PageHeader(L("Ổ SSD"), QString());
    header_->layout()->setContentsMargins(0, 0, 0, 14);
    page->addWidget(header_);

    // Until the first scan ends the cards give way to the reading.
    reading_ = new ReadingCard(HealthReport::readingTitle(), HealthReport::readingText());
    page->addWidget(reading_);
    figures_ = new QWidget;
    auto* figures = column(figures_, 14);

    auto* summary = new QWidget;
    auto* cards = new CardRow(CardRowSpec{14, 330, 200}, summary);

    // The space card's figure, caption and ring belong to the RingCard; the view keeps pointers to
    // them so refresh can update them.
    auto* spaceCard = new RingCard(28);
    used_ = spaceCard->figure();
    spaceCard->caption()->setText(L("đã dùng"));
    ring_ = spaceCard->ring();
    // The pill starts empty at the ok level; refresh sets its text and level and hides it when the
    // text is empty.
    pill_ = new Pill(QString(), Level::ok);
    spaceCard->addText(pill_, Qt::AlignLeft);
    free_ = wrapped(18, Tone::primaryText(), QFont::Bold);
    spaceCard->addText(free_);
    total_ = wrapped(12.5, Tone::mutedText());
    spaceCard->addText(total_);
    cards->addWidget(spaceCard);

    auto* smartCard = new Card(18);
    auto* term = new TermLabel(QStringLiteral("S.M.A.R.T."), std::nullopt, 13, QFont::DemiBold);
    term->setContentsMargins(0, 0, 0, 8);
    smartCard->addWidget(term);
    status_ = wrapped(28, Tone::primaryText(), QFont::Bold);
    smartCard->addWidget(status_);
    advice_ = wrapped(12.5, Tone::mutedText());
    smartCard->addWidget(advice_);
    cards->addWidget(smartCard);

    auto* lifeCard = new Card(18);
    lifeCard->addWidget(new CardTitle(L("Tuổi thọ")));
    life_ = new TextLabel(QString(), TextStyle{28, QFont::Bold, Tone::primaryText()});
    lifeCard->addWidget(life_);
    lifeCaption_ = wrapped(12.5, Tone::mutedText());
    lifeCard->addWidget(lifeCaption_);
    lifeBar_ = new Bar(0, Tone::signal(Level::ok));
    lifeCard->addWidget(lifeBar_);
    cards->addWidget(lifeCard);
    figures->addWidget(summary);

    auto* details = new Card(18);
    details->addWidget(new CardTitle(L("Chi tiết")));
    grid_ = new SSDDetailGrid(2);
    details->addWidget(grid_);
    unreadNote_ = wrapped(12, Tone::mutedText());
    unreadNote_->setContentsMargins(0, 8, 0, 0);
    // The note's text is fixed here; refresh only shows it when the drive's life cannot be read.
    unreadNote_->setText(SSDTabRules::unreadLogNote());
    details->addWidget(unreadNote_);
    auto* hover = wrapped(11, Tone::mutedText());
    hover->setContentsMargins(0, 8, 0, 0);
    hover->setText(SSDTabRules::hoverNote());
    details->addWidget(hover);
    figures->addWidget(details);
    page->addWidget(figures_);

    tip_ = new Tip(QStringLiteral("sparkles"), SSDTabRules::tipTitle(), SSDTabRules::tipText());
    auto* guide = new GreenButton(SSDTabRules::tipButton(), false);
    // The tip's button opens the maker site.
    connect(guide, &QAbstractButton::clicked, this, [] { MakerSite::open(); });
    tip_->addButton(guide);
    page->addWidget(tip_);
    // The stretch keeps the column at the top when the content is shorter than the scroller.
    page->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // Every model change only requests a refresh, so several changes before the next event-loop
    // turn run refresh once.
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // The first refresh runs now, so the first paint already shows the current report or the
    // reading state.
    refresh();
}

void SSDView::refresh()
{
    const SSDInfo& ssd = health_.report().ssd;
    // While the report is a placeholder, no scan has ended. Only the reading card shows, the
    // header carries the reading title and the tip is hidden. The method returns before any rule
    // is run.
    const bool reading = health_.isPlaceholder();
    reading_->setVisible(reading);
    figures_->setVisible(!reading);
    if (reading) {
        header_->setTexts(L("Ổ SSD"), HealthReport::readingTitle());
        tip_->hide();
        return;
    }
    header_->setTexts(L("Ổ SSD"), ssd.model);

    const SSDTabRules::Space space = SSDTabRules::space(ssd);
    ring_->setValue(space.used);
    // One nearlyFull flag turns both the ring and the pill to the warning level; the same flag
    // later decides whether the tip shows.
    ring_->setColor(Tone::signal(space.nearlyFull ? Level::warn : Level::ok));
    used_->setText(space.usedText);
    pill_->setText(space.pill);
    pill_->setLevel(space.nearlyFull ? Level::warn : Level::ok);
    pill_->setVisible(!space.pill.isEmpty());
    free_->setText(space.freeText);
    total_->setText(space.totalText);

    const SSDTabRules::Status status = SSDTabRules::status(ssd);
    status_->setText(status.text);
    status_->setTone(figureTone(status.level));
    advice_->setText(status.advice);
    // The advice line takes no space when the rules give no advice.
    advice_->setVisible(!status.advice.isEmpty());

    const SSDTabRules::Life life = SSDTabRules::life(ssd);
    life_->setText(life.value);
    // When the life figure cannot be read, its text is muted and the bar is hidden. The unread-log
    // note below is shown in their place.
    life_->setTone(life.readable ? Tone::level(life.level) : Tone::mutedText());
    lifeCaption_->setText(life.caption);
    lifeBar_->setValue(life.bar);
    lifeBar_->setColor(Tone::signal(life.level));
    lifeBar_->setVisible(life.readable);

    grid_->setRows(ssdDetailRows(ssd));
    unreadNote_->setVisible(!life.readable);
    // This runs after the early return, so the tip can only show once a scan has ended.
    tip_->setVisible(space.nearlyFull);
}
