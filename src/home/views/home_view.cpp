/*
 * Builds the dashboard's widgets once in the constructor. After that, refresh reads the models
 * into DashboardFigures, and showFigures writes those figures into the existing widgets. Changes
 * from the health, junk and tools models, and from the monitor when there is one, all go through
 * one CoalescedCall. The share button stores its result as the navigation note, and the button's
 * label is rebuilt from that note.
 */
#include "home/views/home_view.h"

#include "clean/junk_model.h"
#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/greeting_name.h"
#include "kit/rel_day.h"
#include "kit/views/big_ring.h"
#include "kit/views/capsule_button.h"
#include "kit/views/glass.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/stat_tile.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "kit/views/valuation_card.h"
#include "monitor/monitor.h"
#include "shell/care_flow.h"
#include "shell/navigation.h"
#include "tools/tools_model.h"
#include "ui/home_rules.h"
#include "ui/views/screen_registry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HomeView::Models HomeView::Models::of(const ScreenContext& c)
{
    // The fields are taken from the context in the order Models declares them, because the braces
    // initialise Models by position.
    return {c.health, c.navigation, c.junk, c.tools, c.care, c.monitor, c.todos, c.shareImage};
}

HomeView::HomeView(Models models, const UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), m_(std::move(models)), defaults_(defaults), givenName_(greetingName()),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Greeting.
    auto* greetingBox = new QVBoxLayout;
    greetingBox->setSpacing(4);
    info_ = new TextLabel(QString(), 12.5, QFont::Medium, Tone::grey(0.40, 0.644));
    greetingBox->addWidget(info_);
    TextStyle big{28, QFont::Bold, Tone::grey(0.08, 0.9128), -0.6};
    big.minScale = 0.7;
    greeting_ = new TextLabel(QString(), big);
    greetingBox->addWidget(greeting_);
    column->addLayout(greetingBox);

    // Score card and tiles.
    auto* mainRow = new QHBoxLayout;
    mainRow->setSpacing(14);
    auto* card = new GlassFrame(22, 0.55);
    card->setFixedWidth(330);
    // The score card keeps a fixed width of 330 and grows only vertically; the tile grid takes the
    // remaining width.
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* cardBox = new QVBoxLayout(card);
    cardBox->setContentsMargins(20, 20, 20, 20);
    cardBox->setSpacing(14);
    cardBox->addWidget(new TextLabel(L("Sức khoẻ máy"), 13, QFont::DemiBold, Tone::grey(0.25, 0.77)));
    // This stretch and the one after the care button centre the ring, caption and button
    // vertically in the card.
    cardBox->addStretch(1);
    // The ring starts at the current score: it sweeps only when the score changes.
    const ScoreRing ring = scoreRing(m_.health.score());
    ring_ = new BigRing(ring.fill, 164, 17, ring.figure, L("/ 100 điểm"));
    cardBox->addWidget(ring_, 0, Qt::AlignHCenter);
    TextStyle captionStyle{12.5, QFont::Normal, Tone::grey(0.42, 0.6272)};
    captionStyle.wrap = true;
    captionStyle.align = Qt::AlignHCenter;
    caption_ = new TextLabel(QString(), captionStyle);
    cardBox->addWidget(caption_);
    // The button starts with the not-scanning title; showFigures later switches the title and the
    // enabled state while a scan runs.
    care_ = new CapsuleButton(HomeRules::careTitle(false), CapsuleStyle::care());
    KitText::setPlainToolTip(care_, HomeRules::careHelp());
    hoverGlow(care_, QStringLiteral("care"), true);
    connect(care_, &QAbstractButton::clicked, this, [this] { m_.care.start(); });
    cardBox->addWidget(care_, 0, Qt::AlignHCenter);
    cardBox->addStretch(1);
    mainRow->addWidget(card);

    auto* grid = new QVBoxLayout;
    grid->setSpacing(14);
    // Empty figures are enough here: icons, tints and targets are taken only once, and showFigures
    // updates only each tile's value and label.
    const auto tiles = HomeRules::tiles({});
    for (int r = 0; r < 2; ++r) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        for (int c = 0; c < 2; ++c) {
            // Tiles are taken in row-major order, for example r = 1, c = 0 gives index 2. tiles_
            // is filled in the same order, so showFigures can match them by index.
            const HomeRules::Tile& t = tiles[size_t(r) * 2 + size_t(c)];
            auto* tile = new StatTile(t.icon, t.tint, t.value, t.label);
            // The target is copied out because t refers into the local tiles vector, which is gone
            // by the time a click runs.
            const Screen target = t.target;
            connect(tile, &QAbstractButton::clicked, this, [this, target] { m_.navigation.go(target); });
            row->addWidget(tile, 1);
            tiles_.append(tile);
        }
        grid->addLayout(row, 1);
    }
    mainRow->addLayout(grid, 1);
    column->addLayout(mainRow, 1);

    // Valuation card with the share-image button.
    share_ = new TextButton(8, 4);
    // The first label comes from the navigation note, so a share message made before a rebuild
    // still shows.
    shareLabel_ = share_->addText(HomeRules::shareTitle(shareMessage()),
                                  TextStyle{12.5, QFont::Medium, Tone::grey(0.35, 0.686)});
    connect(share_, &QAbstractButton::clicked, this, &HomeView::share);
    column->addWidget(new ValuationCard([this] { m_.navigation.openValuation(); }, share_));

    connect(&m_.health, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&m_.junk, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&m_.tools, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Without a monitor, nothing ticks, and the to-do texts change only with the other models.
    if (m_.monitor)
        connect(m_.monitor, &Monitor::changed, refreshLater_, &CoalescedCall::request);
    // The first refresh runs now, so no widget shows its empty start-up text.
    refresh();
}

void HomeView::refresh()
{
    // When no to-do provider is set, the figures are read with an empty list.
    showFigures(DashboardFigures::read(m_.health, m_.junk, m_.tools, m_.todos ? m_.todos() : QStringList(),
                                       defaults_));
}

void HomeView::showFigures(const DashboardFigures& f)
{
    // The figures are kept so figures() returns what is on screen.
    figures_ = f;

    info_->setText(HomeRules::infoLine(f.marketingName, relDay(f.lastCare)));
    greeting_->setText(HomeRules::greeting(givenName_, !f.todos.isEmpty(), f.score.has_value()));
    const ScoreRing ring = scoreRing(f.score);
    ring_->setValue(ring.fill);
    ring_->setTexts(ring.figure, L("/ 100 điểm"));
    caption_->setText(HomeRules::caption(f.score, f.firstScan, f.batteryPresent, f.todos, f.knownJunk));
    care_->setTitle(HomeRules::careTitle(f.scanning));
    // The care button cannot start a second run while a scan is in progress.
    care_->setEnabled(!f.scanning);

    const auto tiles = HomeRules::tiles(f);
    // This loop relies on HomeRules::tiles returning at least as many tiles as the constructor
    // made, in the same order.
    for (qsizetype i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->setValue(tiles[size_t(i)].value);
        tiles_[i]->setLabel(tiles[size_t(i)].label);
    }
    share_->setHelp(HomeRules::shareHelp(f.score, f.firstScan, f.batteryPresent, f.isMac));
    // Sharing needs a score, so the button stays disabled until one exists.
    share_->setEnabled(f.score.has_value());
}

QString HomeView::shareMessage() const
{
    return m_.navigation.note().text();
}

void HomeView::share()
{
    // Without a share-image function the note is set to an empty text. The label is updated here
    // because refresh never touches it.
    m_.navigation.setNote(m_.shareImage ? m_.shareImage() : ShownText());
    shareLabel_->setText(HomeRules::shareTitle(shareMessage()));
}
