/*
 * Builds the upgrade advisor page from the health report and the memory facts, and redraws it
 * whenever either model changes. The constructor lays out a header, a reading card, a block of
 * three UpgradeTiles with an advice card, a card for models the catalogue lacks, and a contact
 * card, then calls refresh once. refresh shows exactly one of the reading card, the known block or
 * the unknown card. It chooses by whether the report is still a placeholder and whether
 * UpgradeCatalog knows the model identifier.
 */
#include "security/views/advisor_view.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/card.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/layout_parts.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/reading_card.h"
#include "kit/views/scroller.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "perf/ram_test_model.h"
#include "shell/screen.h"
#include "ui/advisor_rules.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

UpgradeTile::UpgradeTile(const QString& icon, QWidget* parent) : QWidget(parent)
{
    // Expanding horizontally lets the three tiles share their row's width through their equal
    // stretch of 1.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The tile is only a margin-free frame around one Card; all of its content sits inside the
    // card.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(16);
    outer->addWidget(card);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    icon_ = new IconSquare(icon, Screens::tint(Screen::advisor), 30);
    top->addWidget(icon_, 0, Qt::AlignVCenter);
    // The title keeps its width; a long pill shrinks its text beside it.
    title_ = new TextLabel(QString(), 13, QFont::DemiBold, Tone::mutedText());
    title_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(title_, 0, Qt::AlignVCenter);
    top->addStretch(1);
    // The text and level are placeholders until setTile supplies the tile's own.
    pill_ = new Pill(QString(), Level::ok);
    pill_->setMinScale(0.8);
    top->addWidget(pill_, 0, Qt::AlignVCenter);
    card->addLayout(top);
    card->addSpacing(8);

    headline_ = wrapped(QString(), 16, QFont::Bold, Tone::primaryText());
    card->addWidget(headline_);
    card->addSpacing(2);
    detail_ = wrapped(QString(), 12, QFont::Normal, Tone::secondaryText());
    card->addWidget(detail_);
    // The spacer is kept as its own widget so that setTile can hide it together with the extra
    // line.
    extraGap_ = new QWidget;
    extraGap_->setFixedHeight(6);
    card->addWidget(extraGap_);
    extra_ = wrapped(QString(), 11.5, QFont::Normal, Tone::mutedText());
    card->addWidget(extra_);

    // The hover key is built from the icon name, so each of the three tiles gets a distinct one.
    hoverLift(this, QStringLiteral("adv.") + icon, 22, false);
}

void UpgradeTile::setTile(const AdvisorRules::Tile& tile)
{
    title_->setText(tile.title);
    pill_->setText(tile.pillText());
    pill_->setLevel(tile.level);
    headline_->setText(tile.headline);
    detail_->setText(tile.detail);
    // The gap and the extra line are hidden together, so a tile without an extra line leaves no
    // 6-pixel space at its foot.
    extraGap_->setVisible(tile.extra.has_value());
    extra_->setVisible(tile.extra.has_value());
    extra_->setText(tile.extra.value_or(QString()));
}

AdvisorView::AdvisorView(HealthModel& health, RAMTestModel& rm, std::function<void()> openShopChat,
                         QWidget* parent)
    : QWidget(parent), health_(health), rm_(rm), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    header_ = new PageHeader(L("Nâng cấp máy"), QString());
    column->addWidget(header_);

    // Until the first scan ends the model is not known.
    reading_ = new ReadingCard(HealthReport::readingTitle(), HealthReport::readingText());
    column->addWidget(reading_);

    known_ = new QWidget;
    auto* knownColumn = new QVBoxLayout(known_);
    knownColumn->setContentsMargins(0, 0, 0, 0);
    knownColumn->setSpacing(14);
    auto* tileRow = new QHBoxLayout;
    tileRow->setSpacing(14);
    // The icon order fixes what each tile means: refresh fills tiles_[0], [1] and [2] with the
    // RAM, SSD and macOS tiles.
    for (const char* icon : {"memorychip", "internaldrive", "apple.logo"}) {
        auto* tile = new UpgradeTile(QString::fromLatin1(icon));
        tileRow->addWidget(tile, 1);
        tiles_.append(tile);
    }
    knownColumn->addLayout(tileRow);
    auto* adviceCard = new Card(18);
    adviceCard->addWidget(new CardTitle(L("Gợi ý")));
    advice_ = wrapped(QString(), 13, QFont::Normal, Tone::primaryText());
    adviceCard->addWidget(advice_);
    knownColumn->addWidget(adviceCard);
    column->addWidget(known_);

    // This card is shown in place of known_ when the catalogue has no entry for the model.
    unknown_ = new Card(24);
    unknown_->addWidget(wrapped(L("Chưa có dữ liệu cho đời máy này"), 18, QFont::Bold, Tone::primaryText()));
    unknown_->addSpacing(6);
    unknownText_ = wrapped(QString(), 13, QFont::Normal, Tone::secondaryText());
    unknown_->addWidget(unknownText_);
    column->addWidget(unknown_);

    contact_ = new ZaloCard(
        QStringLiteral("wrench.and.screwdriver.fill"), L("Tư vấn nâng cấp / thu cũ đổi mới tại Quenmart"),
        L("Nâng RAM, SSD, thay pin hoặc đổi sang máy mới hơn — nhắn Zalo để được tư vấn đúng "
          "đời máy."),
        L("Nhắn Zalo Quenmart"));
    contact_->setChatOpener(std::move(openShopChat));
    column->addWidget(contact_);

    column->addWidget(wrapped(
        L("Dữ liệu tham khảo từ trang hỗ trợ của Apple và EveryMac, nhúng sẵn trong app (không tra mạng)."),
        11, QFont::Normal, Tone::mutedText()));
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // Both models' changed signals go to refreshLater_'s request rather than straight to refresh,
    // so bursts of changes pass through the CoalescedCall.
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&rm_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // One direct refresh draws the page from the models' current state before any change arrives.
    refresh();
}

bool AdvisorView::knownModelShown() const
{
    // isHidden reads the widget's own flag, so this answers correctly even while the page itself
    // is off screen, where isVisible would return false.
    return !known_->isHidden();
}

void AdvisorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show the program caused, not one from the window system, asks the memory model to
    // refresh. Even then it asks only when the rules say memory facts are wanted.
    if (!event->spontaneous() && AdvisorRules::wantsMemoryFacts(rm_.info()))
        rm_.refresh();
}

void AdvisorView::refresh()
{
    const bool reading = health_.isPlaceholder();
    reading_->setVisible(reading);
    // While the report is a placeholder, both content blocks are hidden and the tiles keep
    // whatever they last showed. The method returns before reading any facts.
    if (reading) {
        header_->setTexts(L("Nâng cấp máy"), HealthReport::readingTitle());
        known_->hide();
        unknown_->hide();
        return;
    }
    const AdvisorFacts facts = AdvisorFacts::read(health_.report(), rm_.info());
    header_->setTexts(L("Nâng cấp máy"), AdvisorRules::subtitle(facts));

    // The model identifier picks the catalogue entry. Without an entry, the unknown card gets a
    // text built from the facts and the tiles are left untouched.
    const std::optional<UpgradeInfo> info = UpgradeCatalog::lookup(facts.modelIdentifier);
    known_->setVisible(info.has_value());
    unknown_->setVisible(!info);
    if (!info) {
        unknownText_->setText(AdvisorRules::unknownModelText(facts));
        return;
    }
    tiles_[0]->setTile(AdvisorRules::ramTile(*info, facts));
    tiles_[1]->setTile(AdvisorRules::ssdTile(*info, facts));
    tiles_[2]->setTile(AdvisorRules::macOSTile(*info, facts));
    advice_->setText(AdvisorRules::advice(*info));
}
