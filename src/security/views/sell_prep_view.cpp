/*
 * Draws the sell-preparation checklist: one SellItemRow per item, a progress text and bar, and a
 * card that opens the valuation flow through navigation. A row only reports a tick click through
 * its toggled signal, and the view forwards that to the preparation model. The model's change
 * signal, coalesced, drives refresh(), which pushes each row's ticked state and automatic finding
 * back through setState. A row's action button opens a settings pane or launches an application,
 * and exists only when that target is available. When the application itself shows the screen and
 * the model has no checks, it starts a reading.
 */
#include "security/views/sell_prep_view.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/theme.h"
#include "kit/views/bar.h"
#include "kit/views/green_button.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/page_header.h"
#include "kit/views/pill.h"
#include "kit/views/press_style.h"
#include "kit/views/rounded_path.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "kit/views/zalo_card.h"
#include "platform/app_launcher.h"
#include "platform/settings_panes.h"
#include "security/sell_prep_model.h"
#include "shell/navigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Shared by the row's hover lift and its painted outline, so the hover shape matches the drawn
// one.
constexpr qreal kRowRadius = 14;

// Whether an item's button has somewhere to lead on this desktop.
bool actionAvailable(const SellRules::Action& a)
{
    // Pane actions are checked against the settings panes that can be opened; any other kind is
    // checked as an installed application id.
    return a.kind == SellRules::Action::pane ? SettingsPanes::canOpen(a.id) : AppLauncher::installed(a.id);
}

TextStyle titleStyle(bool ticked)
{
    // A ticked item's title is muted and struck out, an unticked one uses the primary tone, and
    // long titles are cut in the middle.
    TextStyle s{13.5, QFont::DemiBold, ticked ? Tone::mutedText() : Tone::primaryText()};
    s.elide = Qt::ElideMiddle;
    s.strikeOut = ticked;
    return s;
}

} // namespace

SellItemRow::SellItemRow(SellItem item, QWidget* parent) : QWidget(parent), item_(item)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(12);

    tick_ = new PlainButton;
    tick_->setCursor(Qt::PointingHandCursor);
    auto* tickBox = new QVBoxLayout(tick_);
    tickBox->setContentsMargins(0, 0, 0, 0);
    // The mark ignores mouse events, so clicks on it fall through to the tick button that contains
    // it.
    mark_ = new SymbolLabel(QStringLiteral("circle"), 20, Tone(Qt::gray));
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    tickBox->addWidget(mark_);
    // The row never changes its own tick on click; it only emits the item, and the tick appears
    // once the model changes and the view calls setState.
    connect(tick_, &QAbstractButton::clicked, this, [this] { Q_EMIT toggled(item_); });
    line->addWidget(tick_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* icon = new SymbolLabel(SellItems::icon(item), 12, Tone::accent());
    heading->addWidget(icon, 0, Qt::AlignVCenter);
    title_ = new TextLabel(SellItems::title(item), titleStyle(false));
    heading->addWidget(title_, 0, Qt::AlignVCenter);
    // Stays hidden until setState receives a finding.
    finding_ = new Pill(QString(), Level::ok);
    finding_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    finding_->hide();
    heading->addWidget(finding_, 0, Qt::AlignVCenter);
    // Only the erase item carries this fixed warning pill; lastPill() stays null for every other
    // row.
    if (item == SellItem::erase) {
        last_ = new Pill(L("Làm cuối cùng"), Level::warn);
        last_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        heading->addWidget(last_, 0, Qt::AlignVCenter);
    }
    heading->addStretch(1);
    texts->addLayout(heading);

    TextStyle guideStyle{12, QFont::Normal, Tone::secondaryText()};
    guideStyle.wrap = true;
    // The guide is cut at two lines, so its full text is also set as a plain tooltip.
    guideStyle.maxLines = 2;
    const QString guide = SellItems::guide(item);
    guide_ = new TextLabel(guide, guideStyle);
    KitText::setPlainToolTip(guide_, guide);
    texts->addWidget(guide_);
    line->addLayout(texts, 1);

    const SellRules::Action action = SellRules::action(item);
    // When the target is unavailable, neither the spacing nor the button is added, and
    // actionButton() stays null.
    if (actionAvailable(action)) {
        line->addSpacing(8);
        action_ = new GreenButton(action.title, true);
        // The action is captured by value, so the click handler reads none of the row's members.
        connect(action_, &QAbstractButton::clicked, this, [action] {
            if (action.kind == SellRules::Action::pane)
                SettingsPanes::open(action.id);
            else
                AppLauncher::launch(action.id);
        });
        line->addWidget(action_, 0, Qt::AlignTop);
    }

    // The hover key joins a prefix with the item's raw value, so raw value 2 gives "sell.2" and
    // each item gets its own key.
    hoverLift(this, QStringLiteral("sell.") + QString::number(rawValue(item)), kRowRadius, false);
    // Starts unticked with no finding, which sets the grey circle, the tooltip and the hidden pill
    // consistently.
    setState(false, std::nullopt);
}

void SellItemRow::setState(bool ticked, const std::optional<SellRules::Finding>& finding)
{
    mark_->setSymbol(ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    mark_->setTone(ticked ? Tone(Theme::green2()) : Tone(Qt::gray));
    KitText::setPlainToolTip(tick_, SellRules::tickToolTip(ticked));
    tick_->setAccessibleName(SellRules::tickToolTip(ticked));
    // The title is restyled only when its strike-out differs from the wanted tick, so repeated
    // refreshes with the same state leave the style untouched.
    if (title_->style().strikeOut != ticked)
        title_->setStyle(titleStyle(ticked));
    // A missing finding hides the pill; its previous text and level stay but are not shown.
    finding_->setVisible(finding.has_value());
    if (finding) {
        finding_->setText(finding->text);
        finding_->setLevel(finding->level);
    }
}

void SellItemRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Ink::dark();
    // The rectangle is inset by half a pixel so the 1-pixel pen falls on whole pixels inside the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The border and fill colours differ between dark and light appearance, and Ink::dark() is
    // read at every paint.
    p.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.152f) : QColor::fromRgbF(0, 0, 0, 0.08f), 1));
    p.setBrush(dark ? QColor::fromRgbF(0.2f, 0.185f, 0.17f, 0.69f) : QColor::fromRgbF(1, 1, 1, 0.6f));
    p.drawPath(roundedPath(r, kRowRadius));
}

// Builds the header, progress line, the rows in the order SellItems::allCases() gives, and the
// valuation card inside a scroller. It then refreshes once, so the first paint matches the model.
SellPrepView::SellPrepView(Navigation& nav, SellPrepModel& sp, QWidget* parent)
    : QWidget(parent), nav_(nav), sp_(sp), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* pageHeader =
        new PageHeader(L("Chuẩn bị bán máy"),
                       L("Làm lần lượt trước khi bán hoặc đổi máy · {app} không tự xoá hay đăng xuất gì"));
    // Pulled a little closer to the progress line.
    QMargins margins = pageHeader->layout()->contentsMargins();
    margins.setBottom(margins.bottom() - 6);
    pageHeader->layout()->setContentsMargins(margins);
    header->addWidget(pageHeader, 1, Qt::AlignBottom);
    recheck_ = new GreenButton(SellRules::recheckTitle(false), true);
    connect(recheck_, &QAbstractButton::clicked, this, [this] { sp_.refresh(); });
    // Level with the title line, above the header's own space below it.
    auto* buttonBox = new QVBoxLayout;
    // Uses the bottom margin already reduced by 6 above, so the button lines up with the header's
    // adjusted spacing.
    buttonBox->setContentsMargins(0, 0, 0, margins.bottom());
    buttonBox->addStretch(1);
    buttonBox->addWidget(recheck_);
    header->addLayout(buttonBox);
    column->addLayout(header);

    auto* progressLine = new QHBoxLayout;
    progressLine->setSpacing(10);
    progress_ = new TextLabel(QString(), 13, QFont::DemiBold, Tone::primaryText());
    progressLine->addWidget(progress_, 0, Qt::AlignVCenter);
    bar_ = new Bar(0, Theme::green2());
    bar_->setTopPadding(0);
    bar_->setMaximumWidth(260);
    progressLine->addWidget(bar_, 1, Qt::AlignVCenter);
    progressLine->addStretch(1);
    column->addLayout(progressLine);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const SellItem item : SellItems::allCases()) {
        auto* row = new SellItemRow(item);
        // Each row's toggle goes straight to the model; the view keeps no tick state of its own.
        connect(row, &SellItemRow::toggled, this, [this](SellItem it) { sp_.toggle(it); });
        rows->addWidget(row);
        rows_.append(row);
    }
    column->addLayout(rows);

    valuation_ = new ZaloCard(
        QStringLiteral("arrow.triangle.2.circlepath"), L("Gửi phiếu thu cũ đổi mới cho Quenmart"),
        L("Làm xong các bước trên? Gửi cấu hình + ảnh tình trạng qua Zalo để nhận giá tham khảo. Xoá máy sau "
          "khi đã gửi phiếu."),
        L("Gửi phiếu →"), [this] { nav_.openValuation(); });
    column->addWidget(valuation_);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    connect(&sp_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void SellPrepView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a non-spontaneous show starts a reading, and only when the model has no checks yet.
    if (!event->spontaneous() && !sp_.checks())
        sp_.refresh();
}

void SellPrepView::refresh()
{
    const bool reading = sp_.reading();
    recheck_->setTitle(SellRules::recheckTitle(reading));
    recheck_->setEnabled(!reading);

    // Counts the items the model has marked done, measured against the fixed item count.
    const int done = static_cast<int>(sp_.done().size());
    progress_->setText(SellRules::progressText(done, kSellItemCount));
    // done is converted to double before dividing, so the bar gets a fraction rather than an
    // integer 0. If the count were 7, 3 done would give about 0.43.
    bar_->setValue(double(done) / kSellItemCount);
    // Every row is updated on each refresh: ticked from isDone, and given the model's automatic
    // finding if there is one.
    for (SellItemRow* row : rows_)
        row->setState(sp_.isDone(row->item()), sp_.autoFinding(row->item()));
}
