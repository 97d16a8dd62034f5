/*
 * Runs the guided care screen as three stacked pages: scanning, results and done. The junk, tools
 * and health models each signal a change, and a coalesced call turns those signals into one
 * refresh() that picks the page from the care stage and rewrites every label from the models.
 * Springs run the step marks, the line opacities, the page fades and the done page's logo, and
 * moveTo animates them only when they rise. Buttons on every page call the junk model or the
 * navigation and leave the labels alone; the next refresh reads the new state back.
 */
#include "clean/views/care_view.h"

#include "clean/junk_model.h"
#include "clean/views/clean_detail.h"
#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/motion.h"
#include "kit/row_layouts.h"
#include "kit/theme.h"
#include "kit/views/big_ring.h"
#include "kit/views/card_row.h"
#include "kit/views/check_box.h"
#include "kit/views/crossfade.h"
#include "kit/views/glass.h"
#include "kit/views/green_button.h"
#include "kit/views/hairline.h"
#include "kit/views/icon_square.h"
#include "kit/views/logo_mark.h"
#include "kit/views/press_style.h"
#include "kit/views/scan_beacon.h"
#include "kit/views/scroller.h"
#include "kit/views/shadow.h"
#include "kit/views/spinner.h"
#include "kit/views/stat_tile.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"
#include "kit/views/underlay.h"
#include "kit/views/valuation_card.h"
#include "platform/accessibility.h"
#include "shell/navigation.h"
#include "tools/tools_model.h"
#include "ui/care_rules.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The screen's greys: level x in the light look, 0.98 − 0.84·x in the dark one.
Tone grey(qreal x)
{
    return Tone::grey(x, 0.98 - 0.84 * x);
}

// The purge message's colour: the theme's green paired with a fixed brighter green, each look
// taking one of the two.
Tone accent()
{
    return Tone::pair(Theme::green(), QColor::fromRgbF(0.31, 0.86, 0.48));
}

// Builds a label in a style of this screen; long text stays on one line unless wrap is asked for.
TextLabel* text(const QString& s, qreal size, QFont::Weight weight, const Tone& tone, bool wrap = false)
{
    TextStyle style{size, weight, tone};
    style.wrap = wrap;
    return new TextLabel(s, style);
}

// A kicker over a title that may shrink to 70 % to fit. Either out-pointer may be null; when set,
// it receives its label so refresh() can fill in text left empty here.
QWidget* header(const QString& kicker, TextLabel** kickerOut, const QString& title, TextLabel** titleOut)
{
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* k = text(kicker, 12.5, QFont::Medium, grey(0.4));
    TextStyle titleStyle{28, QFont::Bold, grey(0.08)};
    titleStyle.minScale = 0.7;
    auto* t = new TextLabel(title, titleStyle);
    col->addWidget(k);
    col->addWidget(t);
    if (kickerOut)
        *kickerOut = k;
    if (titleOut)
        *titleOut = t;
    return box;
}

// A step's reveal and the lines' opacity spring as the care flow ticks the steps off; the done
// page's logo springs up from 40 %.
MotionCurve revealCurve()
{
    return MotionCurve::spring(0.4, 0.7);
}

MotionCurve bounceCurve()
{
    return MotionCurve::spring(0.45, 0.5);
}

// The results page comes in with the spring that ends the scan, the done page with the clean's.
MotionCurve pageCurve(int page)
{
    return page == 2 ? MotionCurve::spring(0.5, 0.8) : MotionCurve::spring(0.5, 0.85);
}

// Moves m to target: springing when it rises on a shown screen with motion, else at once.
void moveTo(Motion* m, double target, bool animate)
{
    // A falling target always jumps, so a step that goes back to pending when a new scan starts
    // resets at once and never springs backwards. A line going from 0.45 to 1 on a shown screen
    // springs, and one going from 1 to 0.45 snaps.
    if (animate && target > m->target())
        m->setTarget(target);
    else
        m->jump(target);
}

// The status of one step: a green disc with a check when done, which scales up from 0.3 while
// fading in as the step is revealed; an outline while pending.
class Mark : public QWidget {
public:
    // The done and pending marks share this 22 px size, so swapping them in the same slot does not
    // move the line's text.
    explicit Mark(const Motion* reveal) : reveal_(reveal) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by one pixel so the 1.5 px outline and the disc stay inside the widget.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (reveal_) {
            const double v = reveal_->value();
            // The disc grows with the reveal. At v = 0.5 it is drawn at 0.65 scale and 50 %
            // opacity. A spring past 1 draws it slightly larger than full size, while the opacity
            // is clamped to 1.
            const qreal scale = 0.3 + 0.7 * v;
            p.setOpacity(std::clamp(v, 0.0, 1.0));
            p.translate(r.center());
            p.scale(scale, scale);
            p.translate(-r.center());
            p.setPen(Qt::NoPen);
            p.setBrush(Theme::green());
            p.drawEllipse(r);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c = r.center();
            p.drawPolyline(QPolygonF{c + QPointF(-4.5, 0.5), c + QPointF(-1.2, 3.8), c + QPointF(4.8, -3.4)});
        } else {
            // The outline is translucent white on the dark look and translucent black on the light
            // one.
            p.setPen(QPen(Ink::dark() ? QColor(255, 255, 255, 48) : QColor(0, 0, 0, 26), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r);
        }
    }

private:
    const Motion* reveal_; // null: the pending outline
};

} // namespace

// The done page's logo with its green shadow, scaled from its centre.
class CareLogo : public QWidget {
public:
    // The scale starts at 0.4, so the logo is small until bounce() sets a target of 1.
    explicit CareLogo(qreal size) : size_(size), scale_(new Motion(bounceCurve(), 0.4, this))
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAccessibleName(L("{app}"));
        // The underlay's rect is the widget grown by the shadow's reach on every side, so a shadow
        // drawn outside the 104 px tile is not cut off.
        auto* underlay = new Underlay(
            this, [this] { return QRectF(rect()).adjusted(-reach(), -reach(), reach(), reach()); },
            [this](QPainter& p) { paintLogo(p); });
        // The underlay repaints on every step of the scale spring.
        connect(scale_, &Motion::changed, underlay, &Underlay::changed);
    }

    // Where the logo's spring stands now. It can exceed 1 while the spring overshoots. Once the
    // target is 1, a later bounce() finds it already there and jumps straight to 1.
    double scale() const { return scale_->value(); }
    // Springs up to full size, once; at once without motion.
    void bounce(bool animate) { moveTo(scale_, 1, animate); }

private:
    static ShadowSpec shadow()
    {
        // A green shadow at 35 % alpha, offset 8 px downwards.
        QColor c = Theme::green();
        c.setAlphaF(0.35f);
        return ShadowSpec{c, 18, QPointF(0, 8)};
    }
    static qreal reach() { return Shadow::reach(shadow()); }

    // Shadow and mark are scaled together about the tile's centre. save()/restore() keep the scale
    // off anything the underlay paints after this.
    void paintLogo(QPainter& p) const
    {
        const qreal s = scale_->value();
        const QRectF tile(0, 0, size_, size_);
        p.save();
        p.translate(tile.center());
        p.scale(s, s);
        p.translate(-tile.center());
        // The corner radius follows the logo's size: 0.26 × 104 ≈ 27 px here.
        Shadow::paintRounded(p, tile, 0.26 * size_, shadow());
        LogoMark::paint(p, size_);
        p.restore();
    }

    qreal size_;
    Motion* scale_;
};

namespace {

// Always creates a GreenButton, so callers that cast the result back to GreenButton get the real
// type.
QWidget* pill(const QString& title)
{
    auto* b = new GreenButton(title, true);
    return b;
}

} // namespace

// The view holds the three models by reference and the coalesced call owns the refresh closure.
CareView::CareView(Navigation& nav, JunkModel& junk, const ToolsModel& tools, const HealthModel& health,
                   QWidget* parent)
    : QWidget(parent), nav_(nav), junk_(junk), tools_(tools), health_(health),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    // The order of the pages is their index: 0 scanning, 1 results, 2 done. page(), pageCurve(),
    // showEvent() and refresh() all rely on it.
    auto* holder = new QWidget;
    pages_ = new QStackedLayout(holder);
    pages_->addWidget(makeScanning());
    pages_->addWidget(makeResults());
    pages_->addWidget(makeDone());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The pages scroll when the window is shorter than the tallest page.
    auto* scroller = new Scroller(8, holder, this);
    outer->addWidget(scroller);
    // The crossfade works over the scroll area's content, which holds all three pages.
    pageFade_ = new Crossfade(this, scroller->area()->widget());

    // A burst of changes across the three models collapses into a single later refresh rather than
    // one rebuild per signal.
    connect(&junk_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&tools_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Runs directly once, so the view shows the models' current state before any change arrives.
    refresh();
}

// Builds the scanning page: a progress ring and five step lines. The lines hold only fixed texts
// here; refresh() fills in their values, marks and opacities.
QWidget* CareView::makeScanning()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(header(L("Đang quét"), nullptr, L("Đang kiểm tra máy của bạn…"), nullptr));

    auto* cards = new QWidget;
    auto* row = new CardRow(CardRowSpec{14, 240, 320}, cards);
    auto* progress = new GlassFrame(22, 0.55);
    auto* pc = new QVBoxLayout(progress);
    pc->setContentsMargins(16, 16, 16, 16);
    pc->setSpacing(18);
    pc->addWidget(new ScanBeacon(48, QStringLiteral("laptopcomputer")), 0, Qt::AlignHCenter);
    // Starts at 0 %. refresh() replaces both the value and the texts.
    ring_ = new BigRing(0, 176, 18, CareRules::progressText(0), L("đã quét"));
    pc->addWidget(ring_, 0, Qt::AlignHCenter);
    TextStyle noteStyle{12.5, QFont::Normal, grey(0.4)};
    noteStyle.align = Qt::AlignHCenter;
    noteStyle.wrap = true;
    pc->addWidget(new TextLabel(L("Chỉ đọc, chưa xoá gì cả."), noteStyle));
    row->addWidget(progress);

    auto* steps = new GlassFrame(22, 0.55);
    auto* sc = new QVBoxLayout(steps);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(0);
    // Figures left empty: only the steps' icons, tints, titles and sub-lines are read here, and
    // those do not depend on the figures.
    const QList<CareRules::Step> all = CareRules::steps({});
    // Five lines, matching scanLines_ and the five entries of careDone() read in refresh().
    for (int i = 0; i < 5; ++i) {
        ScanLine& l = scanLines_[std::size_t(i)];
        l.line = new QWidget;
        auto* h = new QHBoxLayout(l.line);
        h->setContentsMargins(16, 12, 16, 12);
        h->setSpacing(12);
        h->addWidget(new IconSquare(all[i].icon, all[i].tint, 30), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(text(all[i].title, 14, QFont::DemiBold, grey(0.1)));
        texts->addWidget(text(all[i].sub, 11.5, QFont::Normal, grey(0.45)));
        h->addLayout(texts, 1);
        l.value = text(QString(), 13.5, QFont::DemiBold, grey(0.15));
        h->addWidget(l.value, 0, Qt::AlignVCenter);
        // Each line has two springs. The reveal starts hidden at 0, and the line's opacity starts
        // at the pending 0.45.
        l.reveal = new Motion(revealCurve(), 0, this);
        l.lit = new Motion(revealCurve(), 0.45, this);
        // Three status widgets share one slot, and refresh() shows exactly one: the done mark, the
        // spinner or the pending outline.
        l.doneMark = new Mark(l.reveal);
        l.spinner = new Spinner(18);
        l.pendingMark = new Mark(nullptr);
        // Each spring step restyles only its own line; i is captured by value.
        connect(l.reveal, &Motion::changed, this, [this, i] { showReveal(i); });
        connect(l.lit, &Motion::changed, this, [this, i] { showLit(i); });
        for (QWidget* w : {l.doneMark, l.spinner, l.pendingMark})
            h->addWidget(w, 0, Qt::AlignVCenter);
        // The effect is what showLit() adjusts. It is owned by the line.
        l.line->setGraphicsEffect(new QGraphicsOpacityEffect(l.line));
        sc->addWidget(l.line);
        // Hairlines go only between lines: four for five lines.
        if (i < 4)
            sc->addWidget(new Hairline);
    }
    row->addWidget(steps);
    col->addWidget(cards);
    col->addStretch(1);
    return page;
}

// Builds the results page: five result lines and a bar holding the picked size and the clean
// button. Titles, values, the box state and the clean button's title come from refresh().
QWidget* CareView::makeResults()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    // The kicker and title start empty and are kept in members so refresh() can set them.
    col->addWidget(header(QString(), &resultsKicker_, QString(), &resultsTitle_));

    auto* list = new GlassFrame(22, 0.55);
    auto* lc = new QVBoxLayout(list);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    const QList<CareRules::Step> all = CareRules::steps({});
    struct Line {
        QString icon;
        QColor tint;
        QString sub;
        std::optional<Screen> go;
        bool detail;
    };
    const Line lines[] = {
        {all[0].icon,
         all[0].tint,
         L("Bộ nhớ đệm & nhật ký — ứng dụng tự tạo lại khi cần · vào Thùng rác"),
         {},
         false},
        {QStringLiteral("arrow.down.circle.fill"),
         QColor::fromRgbF(0.2, 0.55, 0.9),
         L("Dữ liệu cá nhân của bạn (> 90 ngày), không phải rác — không tự chọn"),
         {},
         true},
        {all[1].icon, all[1].tint, L("Xem lại trước khi xoá — không tự chọn"), Screen::bigfiles, false},
        {all[2].icon, all[2].tint, L("Gỡ nếu không còn cần — không tự chọn"), Screen::uninstall, false},
        {all[3].icon, all[3].tint, L("Tắt bớt để máy mở nhanh hơn — không tự chọn"), Screen::startup, false},
    };
    for (int i = 0; i < 5; ++i) {
        ResultLine& r = results_[std::size_t(i)];
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(16, 12, 16, 12);
        h->setSpacing(12);
        // Only the first line has a box. The box ignores the mouse so that every click lands on
        // the surrounding button.
        if (i == 0) {
            auto* button = new PlainButton;
            auto* bl = new QHBoxLayout(button);
            bl->setContentsMargins(0, 0, 0, 0);
            auto* box = new CheckBox(false);
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            bl->addWidget(box);
            r.box = box;
            // Caches and logs toggle together. If either one is selected both are removed,
            // otherwise both are added. With only logs selected, a click clears both. The box is
            // never set here; it follows the model on the next refresh.
            connect(button, &QAbstractButton::clicked, this, [this] {
                QSet<JunkKind> kinds = junk_.selectedKinds();
                if (kinds.contains(JunkKind::caches) || kinds.contains(JunkKind::logs)) {
                    kinds.remove(JunkKind::caches);
                    kinds.remove(JunkKind::logs);
                } else {
                    kinds.insert(JunkKind::caches);
                    kinds.insert(JunkKind::logs);
                }
                junk_.setSelectedKinds(kinds);
            });
            h->addWidget(button, 0, Qt::AlignVCenter);
        } else {
            // The other lines show an eye in the box's place; they are review-only and are never
            // ticked from this page.
            auto* eye = new SymbolLabel(QStringLiteral("eye"), 11, grey(0.55));
            eye->setFixedWidth(18);
            h->addWidget(eye, 0, Qt::AlignVCenter);
        }
        h->addWidget(new IconSquare(lines[i].icon, lines[i].tint, 32), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        r.title = text(QString(), 14, QFont::DemiBold, grey(0.1), true);
        texts->addWidget(r.title);
        texts->addWidget(text(lines[i].sub, 11.5, QFont::Normal, grey(0.45), true));
        h->addLayout(texts, 1);
        r.value = text(QString(), 13.5, QFont::DemiBold, grey(0.15));
        h->addWidget(r.value, 0, Qt::AlignVCenter);
        // A line with the detail flag gets the preview pill even if it also has a target. Only the
        // downloads line has that flag, and it opens the detail sheet through the model.
        if (lines[i].detail) {
            auto* b = static_cast<GreenButton*>(pill(L("Xem trước")));
            connect(b, &QAbstractButton::clicked, this, [this] { junk_.setShowDetail(true); });
            h->addWidget(b, 0, Qt::AlignVCenter);
        } else if (lines[i].go) {
            auto* b = static_cast<GreenButton*>(pill(L(LContext("care results"), "Xem lại")));
            const Screen target = *lines[i].go;
            connect(b, &QAbstractButton::clicked, this, [this, target] { nav_.go(target); });
            h->addWidget(b, 0, Qt::AlignVCenter);
        }
        lc->addWidget(line);
        if (i < 4)
            lc->addWidget(new Hairline);
    }
    col->addWidget(list);

    auto* bar = new GlassFrame(22, 0.55);
    auto* bh = new QHBoxLayout(bar);
    bh->setContentsMargins(18, 12, 18, 12);
    bh->setSpacing(12);
    auto* picked = new QVBoxLayout;
    picked->setSpacing(1);
    picked->addWidget(text(L("Đã chọn"), 12, QFont::Normal, grey(0.45)));
    TextStyle figureStyle{22, QFont::Bold, grey(0.08)};
    figureStyle.rolling = true;
    pickedFigure_ = new TextLabel(QString(), figureStyle);
    picked->addWidget(pickedFigure_);
    bh->addLayout(picked);
    bh->addStretch(1);
    bh->addWidget(text(L("Vào Thùng rác · khôi phục được"), 11.5, QFont::Normal, grey(0.5)), 0,
                  Qt::AlignVCenter);
    auto* detail = new GreenButton(L("Xem chi tiết"), true);
    connect(detail, &QAbstractButton::clicked, this, [this] { junk_.setShowDetail(true); });
    bh->addWidget(detail, 0, Qt::AlignVCenter);
    // Starts untitled. refresh() sets its title and enables it only while something is picked and
    // no clean is running.
    clean_ = new GreenButton(QString(), false);
    connect(clean_, &QAbstractButton::clicked, this, [this] { junk_.cleanSelected(true); });
    bh->addWidget(clean_, 0, Qt::AlignVCenter);
    col->addWidget(bar);
    col->addStretch(1);
    return page;
}

// Builds the done page: the logo, the outcome texts, an optional purge offer, three tool tiles and
// the way home. refresh() fills every value.
QWidget* CareView::makeDone()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addStretch(1);
    // The 104 px logo starts at 40 % scale until the page comes into view.
    logo_ = new CareLogo(104);
    col->addWidget(logo_, 0, Qt::AlignHCenter);
    TextStyle titleStyle{30, QFont::Bold, grey(0.08)};
    titleStyle.align = Qt::AlignHCenter;
    titleStyle.minScale = 0.7;
    titleStyle.rolling = true;
    doneTitle_ = new TextLabel(QString(), titleStyle);
    col->addWidget(doneTitle_);
    TextStyle detailStyle{13, QFont::Normal, grey(0.42)};
    detailStyle.align = Qt::AlignHCenter;
    detailStyle.wrap = true;
    doneDetail_ = new TextLabel(QString(), detailStyle);
    col->addWidget(doneDetail_);
    TextStyle msgStyle{12.5, QFont::Medium, accent()};
    msgStyle.align = Qt::AlignHCenter;
    msgStyle.wrap = true;
    purgeMsg_ = new TextLabel(QString(), msgStyle);
    col->addWidget(purgeMsg_);
    // Hidden and untitled until refresh() finds the purge offered.
    purge_ = new GreenButton(QString(), true);
    purge_->setToolTip(L("Chỉ xoá vĩnh viễn những mục {app} vừa chuyển — có hỏi xác nhận"));
    connect(purge_, &QAbstractButton::clicked, this, [this] { junk_.purgeLastClean(); });
    col->addWidget(purge_, 0, Qt::AlignHCenter);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(14);
    const struct {
        QString icon;
        Screen screen;
        QString label;
    } defs[] = {{QStringLiteral("doc.fill"), Screen::bigfiles, L("Chờ bạn xem lại")},
                {QStringLiteral("square.grid.2x2.fill"), Screen::uninstall, L("Chờ bạn quyết định")},
                {QStringLiteral("power"), Screen::startup, L("Khởi động — xem để tắt bớt")}};
    // The tiles and defs share an order, and refresh() writes the values into tiles_ by index: 0
    // big files, 1 apps, 2 startup.
    for (int i = 0; i < 3; ++i) {
        auto* tile = new StatTile(defs[i].icon, Screens::tint(defs[i].screen), QString(), defs[i].label);
        tile->setMinimumHeight(128);
        const Screen target = defs[i].screen;
        connect(tile, &QAbstractButton::clicked, this, [this, target] { nav_.go(target); });
        tiles->addWidget(tile, 1);
        tiles_[std::size_t(i)] = tile;
    }
    col->addSpacing(8);
    col->addLayout(tiles);
    auto* home = new GreenButton(L("Về Tổng quan"), true);
    // The care stage goes back to idle before leaving, so that the next visit starts from the
    // scanning page.
    connect(home, &QAbstractButton::clicked, this, [this] {
        junk_.setCareStage(CareStage::idle);
        nav_.go(Screen::home);
    });
    col->addWidget(new ValuationCard([this] { nav_.openValuation(); }, home));
    col->addStretch(1);
    return page;
}

int CareView::page() const
{
    return pages_->currentIndex();
}

bool CareView::pageFading() const
{
    return pageFade_->running();
}

// A page that follows the one shown fades in on a shown screen with motion; any other change shows
// at once.
void CareView::showPage(int page)
{
    const int shown = pages_->currentIndex();
    if (page == shown)
        return;
    // Only a single step forward fades. For example, 0→1 and 1→2 fade, while 0→2 or 2→0 switch at
    // once. The switch runs inside the fade's callback.
    if (isVisible() && !Accessibility::reduceMotion() && page == shown + 1) {
        pageFade_->fade([this, page] { pages_->setCurrentIndex(page); }, pageCurve(page));
    } else {
        // Any fade still running is ended before the direct switch.
        pageFade_->finish();
        pages_->setCurrentIndex(page);
    }
}

double CareView::markReveal(int step) const
{
    return scanLines_[std::size_t(step)].reveal->value();
}

double CareView::lineOpacity(int step) const
{
    return scanLines_[std::size_t(step)].lit->value();
}

double CareView::logoScale() const
{
    return logo_->scale();
}

// The logo bounces each time the screen appears on the done page. Without motion it is set to full
// size at once.
void CareView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (page() == 2) // the done page comes into view with the screen
        logo_->bounce(!Accessibility::reduceMotion());
}

void CareView::showReveal(int step)
{
    ScanLine& l = scanLines_[std::size_t(step)];
    // A done step's value fades in with its mark; the current step's "…" is quieter.
    l.value->setTone(l.done ? grey(0.15).faded(std::clamp(l.reveal->value(), 0.0, 1.0)) : grey(0.4));
    // The mark reads the reveal only when it paints, so it is asked to repaint here.
    l.doneMark->update();
}

void CareView::showLit(int step)
{
    ScanLine& l = scanLines_[std::size_t(step)];
    // Pending lines are faded; an effect left on at full opacity would hide the line's children.
    const double opacity = std::clamp(l.lit->value(), 0.0, 1.0);
    auto* fade = static_cast<QGraphicsOpacityEffect*>(l.line->graphicsEffect());
    fade->setOpacity(opacity);
    fade->setEnabled(opacity < 1);
}

// Rewrites the whole screen from the three models: the figures first, then the page, then each
// page's labels in turn. Any change re-runs all of it.
void CareView::refresh()
{
    const JunkModel& m = junk_;
    const ToolsModel& t = tools_;
    CareRules::Figures f;
    f.cleanableDefault = m.cleanableDefault();
    f.over1GB = t.over1GB();
    f.unusedApps = t.unusedAppCount();
    f.activeStartup = int(t.activeStartup().size());
    const HealthReport& report = health_.report();
    f.batteryPresent = report.battery.present;
    f.batteryPct = report.battery.healthPercent();
    f.smartStatus = report.ssd.smartStatus;
    const QList<CareRules::Step> steps = CareRules::steps(f);

    // Results maps to page 1 and done to page 2. Every other care stage shows the scanning page.
    const int page = m.careStage() == CareStage::results ? 1 : m.careStage() == CareStage::done ? 2 : 0;
    showPage(page);
    // Reaching the done page while the screen is shown starts the logo's spring.
    if (page == 2 && isVisible())
        logo_->bounce(!Accessibility::reduceMotion());

    // Scanning page.
    ring_->setValue(m.careProgress());
    ring_->setTexts(CareRules::progressText(m.careProgress()), L("đã quét"));
    // The step being run now, if any, is derived from the done flags.
    const std::optional<int> current = CareRules::current(m.careDone());
    // Springs run only on a shown screen with motion allowed; otherwise every mark and line takes
    // its end state at once.
    const bool animate = isVisible() && !Accessibility::reduceMotion();
    for (int i = 0; i < 5; ++i) {
        ScanLine& l = scanLines_[std::size_t(i)];
        const bool done = m.careDone()[std::size_t(i)];
        const bool running = current == i;
        l.done = done;
        l.value->setText(done ? steps[i].value : running ? QStringLiteral("…") : QString());
        l.doneMark->setVisible(done);
        l.spinner->setVisible(running);
        l.pendingMark->setVisible(!done && !running);
        // A done step's mark rises to 1 and an undone one drops straight to 0. The line is lit at
        // 1 when done or running, and 0.45 when pending.
        moveTo(l.reveal, done ? 1 : 0, animate);
        moveTo(l.lit, done || running ? 1 : 0.45, animate);
        // Called directly so the value's tone and the line's effect match the new done flag even
        // when neither spring changes.
        showReveal(i);
        showLit(i);
    }

    // Results page.
    const std::int64_t picked = m.selectedBytes();
    resultsKicker_->setText(CareRules::resultsKicker(health_.score()));
    resultsTitle_->setText(CareRules::resultsTitle(picked));
    // The box uses the same rule as its click handler: it is on if either caches or logs is
    // selected.
    const bool defaultsPicked =
        m.selectedKinds().contains(JunkKind::caches) || m.selectedKinds().contains(JunkKind::logs);
    static_cast<CheckBox*>(results_[0].box)->setOn(defaultsPicked);
    std::optional<std::pair<int, std::int64_t>> downloads;
    // With no downloads category the value receives no pair. For example, three items of 100, 200
    // and 300 bytes give the pair (3, 600).
    if (const JunkCategory* d = m.category(JunkKind::downloads)) {
        std::int64_t sum = 0;
        for (const JunkItem& i : d->items)
            sum += i.size;
        downloads = std::make_pair(int(d->items.size()), sum);
    }
    // The order follows the results lines: defaults, downloads, big files, unused apps, startup.
    const QString titles[] = {steps[0].title, title(JunkKind::downloads),
                              L("%@ file lớn hơn 1 GB", f.over1GB), CareRules::unusedAppsTitle(f.unusedApps),
                              L("%@ mục khởi động", f.activeStartup)};
    const QString values[] = {fmtGB(picked), CareRules::downloadsValue(downloads), steps[1].value,
                              steps[2].value, steps[3].value};
    for (int i = 0; i < 5; ++i) {
        results_[std::size_t(i)].title->setText(titles[i]);
        results_[std::size_t(i)].value->setText(values[i]);
    }
    pickedFigure_->setText(fmtGB(picked));
    clean_->setTitle(CareRules::cleanTitle(m.cleaning(), picked));
    // The button stays disabled at 0 bytes picked and while a clean is running.
    clean_->setEnabled(picked > 0 && !m.cleaning());

    // Done page.
    doneTitle_->setText(CareRules::doneTitle(m.lastClean()));
    doneDetail_->setText(CareRules::doneDetail(m.lastClean()));
    purgeMsg_->setText(m.purgeMsg());
    purgeMsg_->setVisible(!m.purgeMsg().isEmpty());
    // The purge title reads the last clean's trashed bytes only when the purge is offered.
    const bool offered = CareRules::purgeOffered(m.lastClean(), m.purgeMsg(), m.purging());
    purge_->setVisible(offered);
    if (offered)
        purge_->setTitle(L("Làm rỗng Thùng rác để giải phóng %@", fmtGB(m.lastClean()->trashedBytes)));
    tiles_[0]->setValue(L("%@ file lớn", f.over1GB));
    tiles_[1]->setValue(CareRules::unusedAppsTile(f.unusedApps));
    tiles_[2]->setValue(L("%@ mục", f.activeStartup));
    // Runs last, so the detail sheet opens over a screen that already shows the current state.
    followDetail();
}

void CareView::followDetail()
{
    // Opens only while the model asks for the detail, and only from a shown screen. detailOpen_
    // keeps every later refresh from opening the sheet a second time.
    if (junk_.showDetail() && !detailOpen_ && isVisible()) {
        detailOpen_ = true;
        // The close callback holds a guarded pointer, so a view destroyed before the sheet closes
        // is never touched.
        CleanDetail::present(junk_, this, [self = QPointer<CareView>(this)] {
            if (self)
                self->detailOpen_ = false;
        });
    }
}
