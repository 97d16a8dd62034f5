/*
 * Builds the inspection's start screen: a header with the run button, a card of nine automatic
 * result rows in an adaptive grid, and a card of hands-on tiles with a done count, a line about
 * further steps and a link to the performance tests. Every widget is built once in the constructor
 * and afterwards only updated. Refresh reads the run state and records from UsedMacModel, the
 * machine from HealthModel and, when a Monitor was given, its temperature and fan readings, then
 * pushes rows and results into the existing AutoRowView and ManualTile widgets. Change signals
 * from all three sources go to one CoalescedCall, whose call is refresh. Clicks never change state
 * here: they hand a step to UsedMacModel::go or a screen to Navigation.
 */
#include "usedmac/views/used_mac_start.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/row_layouts.h"
#include "kit/views/adaptive_grid.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/layout_parts.h"
#include "kit/views/rounded_path.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "monitor/monitor.h"
#include "shell/navigation.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/status_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The automatic rows take two columns once each can be this wide.
constexpr qreal kRowColumn = 270;
// The column width and gap go both to the row grid's AdaptiveGrid and to AdaptiveColumns::fit in
// placeDividers, so the dividers are worked out for the same column count the grid lays out; the
// two uses must keep the same values.
constexpr int kRowColumnGap = 14;
// The tiles of the hands-on tests: wide enough for each title on one line, at most three a row.
constexpr qreal kTileColumn = 190;
// Passed to setMaxColumns, so a wide pane still shows at most this many tiles per row.
constexpr int kTileColumns = 3;

} // namespace

// --- One automatic row

AutoRowView::AutoRowView()
{
    // As tall as its wrapped detail needs at the width the grid gives it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the layout ask for a taller row when the wrapped detail needs more
    // lines at a narrow column width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 5, 0, 6);
    line->setSpacing(8);
    icon_ = new StatusIcon(18);
    line->addWidget(icon_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = new TextLabel(QString(), 12.5, QFont::DemiBold, Tone::primaryText());
    // The detail wraps: a long reading (no charger, an organisation's name) is read whole.
    TextStyle detailStyle{11, QFont::Normal, Tone::mutedText()};
    detailStyle.wrap = true;
    detail_ = new TextLabel(QString(), detailStyle);
    // The labels ignore the mouse so that clicks and hover land on the row button itself rather
    // than on its text.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    detail_->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    line->addLayout(texts, 1);
    hoverRow(this, QString(), 8, true);
}

// Keeps a copy of the row so the click handler built in makeAutoCard can read its step and
// opensSecurity later.
void AutoRowView::setRow(const AutoRow& row)
{
    row_ = row;
    icon_->setState(row.lv, row.pending);
    title_->setText(row.title);
    detail_->setText(row.detail);
    KitText::setPlainToolTip(this, row.detail);
    // The pointing cursor shows only when the row leads somewhere, matching the click handler's
    // two branches; a row with neither does nothing when clicked.
    setCursor(row.step || row.opensSecurity ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AutoRowView::setDivided(bool divided)
{
    // placeDividers sets every row's flag on each refresh and each resize, so an unchanged value
    // returns here without a repaint.
    if (divided_ == divided)
        return;
    divided_ = divided;
    update();
}

void AutoRowView::paintEvent(QPaintEvent*)
{
    if (!divided_)
        return;
    QPainter p(this);
    p.setOpacity(0.5);
    // The divider is the row's bottom pixel line, drawn at half opacity across the full width.
    p.fillRect(QRectF(0, height() - 1, width(), 1), Tone::divider().now());
}

// --- One hands-on tile

ManualTile::ManualTile(UsedStep step, const QString& title) : step_(step)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(8);
    icon_ = new StatusIcon(16);
    line->addWidget(icon_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new TextLabel(title, 12.5, QFont::DemiBold, Tone::primaryText());
    texts->addWidget(titleLabel);
    TextStyle hintStyle{11, QFont::Normal, Tone::mutedText()};
    hintStyle.wrap = true;
    hintStyle.maxLines = 3;
    auto* hint = new TextLabel(UsedMacStartRules::manualHint(step), hintStyle);
    // Every tile keeps room for the longest hint, so the tiles of a row are equally tall.
    hint->setFixedHeight(int(std::ceil(QFontMetricsF(hint->textFont()).lineSpacing() * 3)));
    texts->addWidget(hint);
    texts->addSpacing(2);
    link_ = new TextLabel(QString(), 11.5, QFont::DemiBold, Tone::accent());
    texts->addWidget(link_);
    line->addLayout(texts, 1);
    // The labels ignore the mouse so the whole tile takes the click and the hover.
    for (QWidget* w :
         {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(hint), static_cast<QWidget*>(link_)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitText::setPlainToolTip(this, UsedMacStartRules::manualHint(step));
    hoverLift(this, QString(), 12, true);
}

void ManualTile::setResult(StepResult result)
{
    // Tiles never show a pending state; the level and the "try" line both come from the step's
    // recorded result.
    icon_->setState(UsedMacStartRules::tileLevel(result), false);
    link_->setText(UsedMacStartRules::tryLabel(result));
}

void ManualTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Ink::dark();
    // Insetting by half a pixel keeps the 1-pixel outline inside the widget instead of half
    // clipped at its edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = dark ? QColor::fromRgbF(0.2f, 0.185f, 0.17f, 0.69f) : QColor::fromRgbF(1, 1, 1, 0.6f);
    QColor line = dark ? QColor::fromRgbF(1, 1, 1, 0.152f) : QColor::fromRgbF(0, 0, 0, 0.08f);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawPath(roundedPath(r, 12));
}

// --- The screen

UsedMacStart::UsedMacStart(const HealthModel& health, Navigation& nav, UsedMacModel& um, Monitor* m,
                           QWidget* parent)
    : QWidget(parent), health_(health), nav_(nav), um_(um), monitor_(m),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        new TextLabel(L("Kiểm tra máy cũ"), TextStyle{24, QFont::Bold, Tone::primaryText(), -0.5}));
    titles->addWidget(wrapped(L("Phần tự động chạy ngay khi mở · phần còn lại cần bạn thử bằng tay"), 12,
                              QFont::Normal, Tone::mutedText()));
    header->addLayout(titles, 1);
    // The title is the idle one until the refresh at the end of the constructor sets it from the
    // model's running state.
    run_ = new GreenButton(UsedMacStartRules::runTitle(false), false);
    connect(run_, &QAbstractButton::clicked, this, &UsedMacStart::run);
    header->addWidget(run_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    column->addWidget(makeAutoCard());
    column->addWidget(makeManualCard(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // All three sources go to the same CoalescedCall, whose call is refresh.
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&um_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    if (monitor_)
        connect(monitor_, &Monitor::changed, refreshLater_, &CoalescedCall::request);
    // One refresh now so the widgets show the current state before any change signal arrives.
    refresh();
}

QWidget* UsedMacStart::makeAutoCard()
{
    auto* card = new Card(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SymbolLabel(QStringLiteral("bolt.fill"), 13, Tone::accent()), 0, Qt::AlignVCenter);
    header->addWidget(new TextLabel(L("Tự động — không cần bấm"), 14, QFont::Bold, Tone::primaryText()), 0,
                      Qt::AlignVCenter);
    header->addStretch(1);
    ranAt_ = new TextLabel(QString(), 11.5, QFont::Normal, Tone::mutedText());
    header->addWidget(ranAt_, 0, Qt::AlignVCenter);
    rerun_ = new TextButton(4, 2);
    rerun_->setSpacing(4);
    rerun_->addText(L("Chạy lại"), TextStyle{12, QFont::DemiBold, Tone::accent()});
    rerun_->addSymbol(QStringLiteral("arrow.clockwise"), 12, Tone::accent());
    rerun_->setCursor(Qt::PointingHandCursor);
    connect(rerun_, &QAbstractButton::clicked, this, &UsedMacStart::run);
    header->addWidget(rerun_, 0, Qt::AlignVCenter);
    card->addLayout(header);
    card->addSpacing(6);

    // Row i goes to column (i - 1) mod 2 when there are two: the grid fills row by row.
    rowGrid_ = new QWidget;
    auto* grid = new AdaptiveGrid(kRowColumn, kRowColumnGap, 0, rowGrid_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Exactly nine rows are made; refresh fills as many as both lists have, so extra rules' rows
    // are dropped and unfilled views keep their old content.
    for (int i = 0; i < 9; ++i) {
        auto* row = new AutoRowView;
        connect(row, &QAbstractButton::clicked, this, [this, row] {
            // A row's step wins over opensSecurity when both are set.
            if (row->row().step)
                um_.go(*row->row().step);
            else if (row->row().opensSecurity)
                nav_.go(Screen::security);
        });
        grid->addWidget(row);
        rows_.append(row);
    }
    // The filter sees the grid's resizes, when its column count can change and the dividers must
    // be placed again.
    rowGrid_->installEventFilter(this);
    card->addWidget(rowGrid_);
    return card;
}

QWidget* UsedMacStart::makeManualCard()
{
    auto* card = new Card(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SymbolLabel(QStringLiteral("hand.tap.fill"), 13, Theme::orange()), 0,
                      Qt::AlignVCenter);
    header->addWidget(new TextLabel(L("Cần bạn thử"), 14, QFont::Bold, Tone::primaryText()), 0,
                      Qt::AlignVCenter);
    header->addStretch(1);
    manualCount_ = new TextLabel(QString(), 11.5, QFont::Normal, Tone::mutedText());
    header->addWidget(manualCount_, 0, Qt::AlignVCenter);
    card->addLayout(header);
    card->addSpacing(2);
    card->addWidget(wrapped(
        L("Có vài thứ máy không tự biết (phím liệt, loa rè) — bạn thử giúp nhé. Nhiều bước sẽ tự Đạt."), 11.5,
        QFont::Normal, Tone::mutedText()));
    card->addSpacing(6);

    auto* tiles = new QWidget;
    auto* grid = new AdaptiveGrid(kTileColumn, 8, 8, tiles);
    grid->setMaxColumns(kTileColumns);
    grid->setContentsMargins(0, 0, 0, 0);
    for (UsedStep step : UsedMacStartRules::manual()) {
        // Tile titles are taken once here from the report's machine; refresh updates only their
        // results.
        auto* tile = new ManualTile(step, UsedSteps::title(step, health_.report().machine));
        connect(tile, &QAbstractButton::clicked, this, [this, step] { um_.go(step); });
        grid->addWidget(tile);
        tiles_.append(tile);
    }
    card->addWidget(tiles);

    card->addSpacing(6);
    moreSteps_ = wrapped(QString(), 11, QFont::Normal, Tone::mutedText());
    card->addWidget(moreSteps_);
    perf_ = new TextButton(0, 2);
    perf_->addText(L("Tuỳ chọn: đo tốc độ SSD & kiểm tra RAM →"),
                   TextStyle{11.5, QFont::DemiBold, Tone::accent()});
    hoverRow(perf_, QString(), 6, true);
    // The health tab is set before going to the health screen so that screen opens on the
    // performance tests.
    connect(perf_, &QAbstractButton::clicked, this, [this] {
        nav_.setHealthTab(HealthTab::perf);
        nav_.go(Screen::health);
    });
    card->addWidget(perf_, 0, Qt::AlignLeft);
    return card;
}

void UsedMacStart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The checks start by themselves once per run of the program.
    if (!event->spontaneous() && !um_.autoRanAt() && !um_.autoRunning())
        run();
}

bool UsedMacStart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rowGrid_ && event->type() == QEvent::Resize)
        placeDividers();
    // The event goes on to the base class, so the grid still gets its resize.
    return QWidget::eventFilter(watched, event);
}

void UsedMacStart::run()
{
    // The header button and the re-run link both end here; the running state comes back through
    // the model's change signal.
    um_.runAuto();
}

// A row has a divider under it when another row follows in its column.
void UsedMacStart::placeDividers()
{
    // std::max(1, columns) treats a zero count as one column. With nine rows in two columns, rows
    // 0–6 get a divider (i + 2 < 9) and rows 7 and 8 do not; in one column, every row but the last
    // does.
    const int columns = AdaptiveColumns::fit(rowGrid_->width(), kRowColumn, kRowColumnGap).count;
    for (qsizetype i = 0; i < rows_.size(); ++i)
        rows_[i]->setDivided(i + std::max(1, columns) < rows_.size());
}

void UsedMacStart::refresh()
{
    const bool running = um_.autoRunning();
    run_->setTitle(UsedMacStartRules::runTitle(running));
    // Both run buttons stay disabled while the checks run and come back on the first refresh after
    // they stop.
    run_->setEnabled(!running);
    rerun_->setEnabled(!running);
    ranAt_->setVisible(um_.autoRanAt().has_value());
    ranAt_->setText(um_.autoRanAt() ? UsedMacStartRules::ranAt(*um_.autoRanAt()) : QString());

    const QList<AutoRow> rows =
        UsedMacStartRules::rows(StartFacts::read(health_, um_, monitor_ ? monitor_->tempC() : std::nullopt,
                                                 monitor_ ? monitor_->fanRPM() : std::nullopt));
    for (qsizetype i = 0; i < rows.size() && i < rows_.size(); ++i)
        rows_[i]->setRow(rows[i]);
    placeDividers();

    manualCount_->setText(L("%@/%@ xong", UsedMacStartRules::manualDone(um_.records()), 6));
    moreSteps_->setText(UsedMacStartRules::moreSteps(health_.report().machine));
    for (ManualTile* tile : tiles_)
        tile->setResult(um_.rec(tile->step()).result);
}
