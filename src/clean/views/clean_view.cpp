/*
 * Builds the junk-cleaning screen and keeps it in step with the junk and health models. The
 * constructor lays out a scrolling column: the header, the summary and kinds cards, the safety
 * line, the access notice and the tip. makeSummary and makeKinds create the widgets whose pointers
 * refresh rewrites later. Both models' changed signals request refresh through one CoalescedCall
 * instead of calling it directly. refresh re-reads every value and ends by opening the detail
 * sheet when showDetail is set. Buttons and row presses only call into the junk model, and the
 * screen changes through the refresh that follows.
 */
#include "clean/views/clean_view.h"

#include "clean/clean_rules.h"
#include "clean/junk_model.h"
#include "clean/views/clean_detail.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/row_layouts.h"
#include "kit/theme.h"
#include "kit/views/card.h"
#include "kit/views/check_box.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/layout_parts.h"
#include "kit/views/page_header.h"
#include "kit/views/pair_row.h"
#include "kit/views/press_style.h"
#include "kit/views/ring.h"
#include "kit/views/scan_panel.h"
#include "kit/views/scroller.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "kit/views/tip.h"
#include "shell/navigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A rounded background behind a line of content.
class Backdrop : public QWidget {
public:
    // The fill is kept as a Tone and resolved with now() at each paint, not once here.
    Backdrop(const Tone& fill, qreal radius) : fill_(fill), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_ < 0 ? height() / 2.0 : radius_,
                            radius_ < 0 ? height() / 2.0 : radius_);
        p.fillPath(path, fill_.now());
    }

private:
    Tone fill_;
    qreal radius_; // negative: a capsule
};

} // namespace

// refreshLater_ is created in the initializer list because the connects at the end use it. The
// closing refresh() fills every text without waiting for a first model change.
CleanView::CleanView(Navigation& nav, JunkModel& junk, const HealthModel& health, QWidget* parent)
    : QWidget(parent), nav_(nav), junk_(junk), health_(health),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The subtitle starts empty; refresh sets it from the scan and clean state.
    header_ = new PageHeader(L("Dọn máy"), QString());
    column->addWidget(header_);

    auto* cards = new QWidget;
    // The pair row is parented to cards, so only cards is added to the column.
    auto* pair = new PairRow(PairRowSpec{14, 700, 280, 380}, cards);
    pair->addWidget(makeSummary());
    pair->addWidget(makeKinds());
    column->addWidget(cards);

    // The safety line.
    auto* safety =
        new Backdrop(Tone::pair(QColor(255, 255, 255, 140), QColor::fromRgbF(0.20, 0.185, 0.17, 0.6325)), -1);
    auto* safetyRow = new QHBoxLayout(safety);
    safetyRow->setContentsMargins(12, 8, 12, 8);
    safetyRow->setSpacing(6);
    safetyRow->addWidget(new SymbolLabel(QStringLiteral("lock.fill"), 11, Tone::secondaryText()), 0,
                         Qt::AlignVCenter);
    // Stretch 1 lets the text take the width left after the lock symbol and wrap there.
    safetyRow->addWidget(
        wrapped(L("{app} không bao giờ đụng tới Ảnh, Tài liệu, Desktop, Nhạc, Video và dữ liệu trong ứng "
                  "dụng của bạn."),
                12, QFont::Normal, Tone::secondaryText()),
        1);
    column->addWidget(safety);

    // The access notice; on this system no settings pane opens, so it has no button.
    access_ = new Backdrop(Tone::levelBg(Level::warn), 10);
    auto* accessRow = new QHBoxLayout(access_);
    accessRow->setContentsMargins(12, 12, 12, 12);
    accessRow->setSpacing(8);
    accessRow->addWidget(
        new SymbolLabel(QStringLiteral("exclamationmark.shield"), 14, Tone::level(Level::warn)), 0,
        Qt::AlignTop);
    accessText_ = wrapped(QString(), 12, QFont::Normal, Tone::primaryText());
    accessRow->addWidget(accessText_, 1);
    column->addWidget(access_);

    // The title is empty here; refresh sets it with the drive size, which comes from the health
    // report.
    tip_ =
        new Tip(QStringLiteral("internaldrive"), QString(),
                L("Quenmart thu cũ đổi lên Mac dung lượng lớn hơn và hỗ trợ chuyển dữ liệu sang máy mới."));
    auto* value = new GreenButton(L("Định giá máy"), true);
    // This is the only control that goes to navigation instead of the junk model.
    connect(value, &QAbstractButton::clicked, this, [this] { nav_.openValuation(); });
    tip_->addButton(value);
    column->addWidget(tip_);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Scroller(8, content, this));

    // The junk model and the health model both feed the same coalesced refresh.
    connect(&junk_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

// Stacks two alternatives in one card, the scan panel and the idle part; refresh shows exactly one
// of them, chosen by scanning().
QWidget* CleanView::makeSummary()
{
    auto* card = new Card(20);
    // The panel starts from the model's current progress, and its cancel action cancels the junk
    // scan.
    scanPanel_ = new ScanPanel(L("Đang quét rác an toàn để dọn"), junk_.junkProgress(),
                               [this] { junk_.cancelJunkScan(); });
    card->addWidget(scanPanel_);

    idle_ = new QWidget;
    auto* col = new QVBoxLayout(idle_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    auto* centre = new QWidget;
    auto* centreCol = new QVBoxLayout(centre);
    centreCol->setContentsMargins(0, 0, 0, 0);
    centreCol->setSpacing(0);
    TextStyle figureStyle{28, QFont::Bold, Tone::primaryText()};
    figureStyle.align = Qt::AlignHCenter;
    figureStyle.minScale = 0.6;
    // The dash stays until the first refresh writes the figure.
    figure_ = new TextLabel(QStringLiteral("—"), figureStyle);
    TextStyle captionStyle{11, QFont::Normal, Tone::mutedText()};
    captionStyle.align = Qt::AlignHCenter;
    centreCol->addWidget(figure_);
    // The caption starts with the text for no scan and zero bytes, the state before any scan.
    caption_ = new TextLabel(CleanRules::ringCaption(false, 0), captionStyle);
    centreCol->addWidget(caption_);
    // The ring takes centre, which holds the figure and caption, and starts at 0.
    ring_ = new Ring(0, Tone(Theme::green2()), centre);
    top->addWidget(ring_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    headline_ = wrapped(QString(), 16, QFont::Bold, Tone::primaryText());
    body_ = wrapped(QString(), 12.5, QFont::Normal, Tone::mutedText());
    texts->addWidget(headline_);
    texts->addWidget(body_);
    texts->addStretch(1);
    top->addLayout(texts, 1);
    col->addLayout(top);
    col->addSpacing(16);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    scanNow_ = new GreenButton(L("Quét ngay"), false);
    // The title is empty until refresh writes it from cleanTitle.
    clean_ = new GreenButton(QString(), false);
    detail_ = new GreenButton(L("Xem chi tiết"), true);
    rescan_ = new GreenButton(L("Quét lại"), true);
    // scanNow_ and rescan_ both start a junk scan; refresh shows scanNow_ only before the first
    // scan and rescan_ only after it.
    connect(scanNow_, &QAbstractButton::clicked, this, [this] { junk_.scanJunk(); });
    connect(rescan_, &QAbstractButton::clicked, this, [this] { junk_.scanJunk(); });
    // Cleans the model's current picks; refresh enables the button only when some bytes are picked
    // and no cleaning runs.
    connect(clean_, &QAbstractButton::clicked, this, [this] { junk_.cleanSelected(true); });
    // Only sets showDetail in the model; the sheet itself opens from followDetail in the next
    // refresh.
    connect(detail_, &QAbstractButton::clicked, this, [this] { junk_.setShowDetail(true); });
    for (GreenButton* b : {scanNow_, clean_, detail_, rescan_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    col->addLayout(buttons);
    // Hidden while empty; refresh switches it to the warning tone when the model reports a
    // refusal.
    message_ = wrapped(QString(), 12, QFont::Normal, Tone(Theme::green()));
    col->addSpacing(8);
    col->addWidget(message_);
    card->addWidget(idle_);
    return card;
}

// Builds one row per kind of kAllJunkKinds, stored in rows_ at the kind's numeric value, so every
// kind's value must be below the five slots of rows_.
QWidget* CleanView::makeKinds()
{
    auto* card = new Card(18);
    card->addWidget(new CardTitle(L("Danh mục")));
    for (JunkKind kind : kAllJunkKinds) {
        KindRow& r = rows_[std::size_t(kind)];
        auto* button = new PlainButton;
        // As tall as its texts need at the card's width: the explanation may take two lines.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        r.button = button;
        auto* line = new QHBoxLayout(button);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        // The downloads row shows an eye and never gets a box, so refresh skips its tick. Pressing
        // it opens the detail sheet, where downloads are picked one by one.
        if (kind == JunkKind::downloads) {
            auto* eye = new SymbolLabel(QStringLiteral("eye"), 12, Tone::mutedText());
            eye->setFixedWidth(18);
            line->addWidget(eye, 0, Qt::AlignVCenter);
        } else {
            r.box = new CheckBox(false);
            // The iOS backup box is disabled, and press ignores that kind too, so this screen
            // never picks it.
            r.box->setEnabled(kind != JunkKind::iosBackup);
            // The box ignores the mouse, so every click reaches the row button and goes through
            // press. The box only mirrors the model's picks.
            r.box->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(r.box, 0, Qt::AlignVCenter);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(wrapped(title(kind), 13, QFont::Medium, Tone::primaryText()));
        TextStyle subStyle{11, QFont::Normal, Tone::mutedText()};
        subStyle.wrap = true;
        subStyle.maxLines = 2;
        r.sub = new TextLabel(QString(), subStyle);
        texts->addWidget(r.sub);
        line->addLayout(texts, 1);
        r.badge = new TextLabel(QString(), 11, QFont::Medium, Tone(Theme::green()));
        line->addWidget(r.badge, 0, Qt::AlignVCenter);
        r.size = new TextLabel(QString(), 13, QFont::DemiBold, Tone::primaryText());
        line->addWidget(r.size, 0, Qt::AlignVCenter);
        // The kind is captured by value, so each row's lambda keeps its own kind.
        connect(button, &QAbstractButton::clicked, this, [this, kind] { press(kind); });
        card->addWidget(button);
        // Hairlines separate the rows; the iOS backup row gets none after it.
        if (kind != JunkKind::iosBackup)
            card->addWidget(new Hairline);
    }
    return card;
}

// Presses change only the model; the ticks follow when the model's change triggers a refresh.
void CleanView::press(JunkKind kind)
{
    switch (kind) {
    case JunkKind::downloads:
        junk_.setShowDetail(true);
        return;
    case JunkKind::iosBackup:
        return;
    default: {
        QSet<JunkKind> kinds = junk_.selectedKinds();
        // remove returns false when the kind was absent, so the kind is then inserted instead. For
        // example, picks {A} pressed on A become {}, and pressed on B become {A, B}.
        if (!kinds.remove(kind))
            kinds.insert(kind);
        junk_.setSelectedKinds(kinds);
    }
    }
}

// Sets every widget from the models each time, so repeated calls give the same screen. scanned
// means the model has a scan time; picked is the picked byte total that drives the ring, the texts
// and the clean button.
void CleanView::refresh()
{
    const JunkModel& m = junk_;
    const bool scanned = m.junkScannedAt().has_value();
    const std::int64_t picked = m.selectedBytes();
    header_->setTexts(L("Dọn máy"), CleanRules::subtitle(m.scanning(), m.junkScannedAt(), m.weekCleaned()));

    // Exactly one of the scan panel and the idle part is visible.
    scanPanel_->setVisible(m.scanning());
    idle_->setVisible(!m.scanning());
    if (m.scanning())
        scanPanel_->setProgress(m.junkProgress());
    ring_->setValue(CleanRules::ringFraction(picked, m.totalJunk()));
    figure_->setText(CleanRules::ringFigure(scanned, picked));
    caption_->setText(CleanRules::ringCaption(scanned, picked));
    headline_->setText(CleanRules::headline(scanned, picked));
    // The SSD sizes from the health report feed both the body text and the tip title.
    const SSDInfo& ssd = health_.report().ssd;
    body_->setText(CleanRules::body(scanned, picked, ssd.totalBytes, ssd.freeBytes, m.weekCleaned()));
    // Before the first scan only the scan button shows; after it, clean, detail and rescan replace
    // it.
    scanNow_->setVisible(!scanned);
    for (GreenButton* b : {clean_, detail_, rescan_})
        b->setVisible(scanned);
    clean_->setTitle(CleanRules::cleanTitle(m.cleaning(), picked));
    // Picked at 0 bytes keeps the button disabled even after a scan, and so does a running clean.
    clean_->setEnabled(picked > 0 && !m.cleaning());
    const QString message = m.lastMessage();
    message_->setText(message);
    // A refused last message shows in the warning tone, any other in green.
    message_->setTone(m.lastMessageRefuses() ? Tone::level(Level::warn) : Tone(Theme::green()));
    message_->setVisible(!message.isEmpty());

    for (JunkKind kind : kAllJunkKinds) {
        KindRow& r = rows_[std::size_t(kind)];
        const JunkCategory* c = m.category(kind);
        // Downloads has no box and is skipped. The iOS backup box always shows unticked, even if
        // the model's set contains that kind.
        if (r.box)
            r.box->setOn(kind != JunkKind::iosBackup && m.selectedKinds().contains(kind));
        r.sub->setText(CleanRules::sub(kind, c));
        // A denied category's line shows in the warning tone; a missing category (null) stays
        // muted.
        r.sub->setTone(c && c->denied ? Tone::level(Level::warn) : Tone::mutedText());
        r.size->setText(CleanRules::kindSize(c));
        // Counts the category's items whose url is among the picked downloads. For example, three
        // items with two of their urls picked give 2. Picked urls outside the category are not
        // counted.
        int pickedDownloads = 0;
        if (kind == JunkKind::downloads && c && !m.pickedDownloads().isEmpty())
            for (const JunkItem& i : c->items)
                pickedDownloads += m.pickedDownloads().contains(i.url) ? 1 : 0;
        r.badge->setText(pickedDownloads > 0 ? L("đã chọn %@", pickedDownloads) : QString());
        r.badge->setVisible(pickedDownloads > 0);
    }
    // An empty notice hides the whole access backdrop.
    const QString notice = CleanRules::accessNotice(m.junk());
    accessText_->setText(notice);
    access_->setVisible(!notice.isEmpty());
    tip_->setTexts(
        L("Ổ %@ vẫn chật?", fmtBytes(ssd.totalBytes)),
        L("Quenmart thu cũ đổi lên Mac dung lượng lớn hơn và hỗ trợ chuyển dữ liệu sang máy mới."));
    // Runs last, so the sheet opens over a screen whose texts are already current.
    followDetail();
}

// The detail sheet is up exactly while showDetail is set.
void CleanView::followDetail()
{
    // Opens only when showDetail is set, no sheet is open and the view is visible. detailOpen_
    // stops later refreshes from opening a second sheet, and a hidden view waits for a later
    // refresh.
    if (junk_.showDetail() && !detailOpen_ && isVisible()) {
        detailOpen_ = true;
        // The QPointer makes the close callback do nothing if the view is already gone. Clearing
        // detailOpen_ lets a later showDetail open the sheet again.
        CleanDetail::present(junk_, this, [self = QPointer<CleanView>(this)] {
            if (self)
                self->detailOpen_ = false;
        });
    }
}
