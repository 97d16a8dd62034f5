/*
 * Draws the first-run introduction. OnboardingView stacks an OnboardingPages area over a bar with
 * skip, back, PageDots and next, and all of them observe one OnboardingModel. When the model's
 * page changes, OnboardingPages builds a fresh page widget, keeps a pixmap of the old one, and
 * drives a Motion from 0 to 1. place moves and fades the new page while paintEvent draws the old
 * pixmap sliding and fading out. Each new page gets its own OnboardingIcon, which paints a tile
 * with a symbol or the logo and bounces when its page arrives.
 */
#include "shell/views/onboarding_view.h"

#include "foundation/lang.h"
#include "kit/motion.h"
#include "kit/theme.h"
#include "kit/views/capsule_button.h"
#include "kit/views/crossfade.h"
#include "kit/views/device_scale.h"
#include "kit/views/hairline.h"
#include "kit/views/hover.h"
#include "kit/views/logo_mark.h"
#include "kit/views/shadow.h"
#include "kit/views/symbol_image.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"
#include "kit/views/underlay.h"
#include "platform/accessibility.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in points: the view's width and height, and the height of the control bar below the pages.
constexpr int kWidth = 720, kPageHeight = 500, kBarHeight = 64;
constexpr qreal kIconSide = 110;
constexpr int kParagraphWidth = 470;
// Number of lines the paragraph may take before paragraphStyle shrinks its font.
constexpr int kParagraphLines = 2;

// "white x" at full opacity.
QColor white(qreal x)
{
    return QColor::fromRgbF(float(x), float(x), float(x));
}

Tone pair(const QColor& light, const QColor& dark)
{
    return Tone::pair(light, dark);
}

Tone quietInk()
{
    return pair(QColor(110, 110, 115), white(0.70));
}

MotionCurve turnCurve()
{
    // With reduced motion a short ease-out replaces the spring; place then only fades.
    return Accessibility::reduceMotion() ? MotionCurve::easeOut(0.2) : MotionCurve::spring(0.45, 0.86);
}

// The paragraph's style: 15 points, or down to 13 in half points where a longer text needs it to
// stay within two lines of the paragraph's width.
TextStyle paragraphStyle(const QString& text)
{
    TextStyle sub{15, QFont::Normal, quietInk()};
    sub.wrap = true;
    sub.align = Qt::AlignHCenter;
    // Tries 15, 14.5, 14, 13.5 and keeps the first size that fits. When none above 13 fits, the
    // loop ends at 13 without measuring it.
    for (; sub.size > 13; sub.size -= 0.5) {
        const TextLabel probe(text, sub);
        const qreal line = QFontMetricsF(probe.textFont()).height();
        // The paragraph fits when its height at the paragraph width is within two line heights,
        // rounded up.
        if (probe.heightForWidth(kParagraphWidth) <= std::ceil(kParagraphLines * line))
            break;
    }
    return sub;
}

} // namespace

// --- Pages

OnboardingPages::OnboardingPages(OnboardingModel& model, QWidget* parent)
    : QWidget(parent), model_(model), progress_(new Motion(turnCurve(), 1, this))
{
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(progress_, &Motion::changed, this, &OnboardingPages::place);
    connect(&model_, &Observable::changed, this, &OnboardingPages::turn);
    // First call: shownPage_ is -1, so the model's page is built with no animation.
    turn();
}

bool OnboardingPages::animating() const
{
    return progress_->running();
}

QWidget* OnboardingPages::makePage(const OnboardingPage& page)
{
    auto* w = new QWidget(this);
    Underlay::makeHost(w);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(40, 0, 40, 0);
    column->setSpacing(0);
    column->addSpacing(20);
    column->addStretch(1);

    // makePage replaces icon_ with the new page's icon; turn bounces that one.
    icon_ = new OnboardingIcon(page, Ink::dark());
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    column->addSpacing(30);

    TextStyle title{34, QFont::DemiBold, pair(white(0.09), white(0.96)), -0.5};
    title.align = Qt::AlignHCenter;
    title.minScale = 0.7;
    column->addWidget(new TextLabel(L(page.title), title));

    column->addSpacing(12);
    // At most 470 wide, centred; the row gives it that width before its height is asked for.
    const QString sub = L(page.sub);
    auto* paragraph = new TextLabel(sub, paragraphStyle(sub));
    paragraph->setMaximumWidth(kParagraphWidth);
    auto* paragraphRow = new QHBoxLayout;
    paragraphRow->addStretch(1);
    // The large stretch factor against the two stretches of 1 gives the paragraph the row's width
    // up to its 470 maximum, centred.
    paragraphRow->addWidget(paragraph, 100);
    paragraphRow->addStretch(1);
    column->addLayout(paragraphRow);

    column->addSpacing(14);
    TextStyle caption{12, QFont::Normal, pair(QColor(142, 142, 147), white(0.62))};
    caption.align = Qt::AlignHCenter;
    // A single space keeps the caption's line height on pages without a caption, so the layout
    // stays the same from page to page.
    column->addWidget(new TextLabel(page.caption ? L(*page.caption) : QStringLiteral(" "), caption));

    column->addStretch(1);
    column->addSpacing(20);
    return w;
}

void OnboardingPages::turn()
{
    const int page = model_.page();
    if (page == shownPage_)
        return;
    // A negative shownPage_ means nothing has been shown yet.
    const bool first = shownPage_ < 0;
    shownPage_ = page;

    const bool still = Accessibility::reduceMotion();
    if (current_ && !first) {
        // The old page is captured as a pixmap before its widget is deleted; paintEvent then
        // animates the pixmap.
        leaving_ = current_->grab();
        leavingForward_ = model_.forward();
        fadeOnly_ = still;
    }
    delete current_;
    const QList<OnboardingPage> pages = OnboardingPage::all();
    // The page index is clamped into the list's range before the page is built.
    current_ = makePage(pages.value(std::clamp(page, 0, int(pages.size()) - 1)));
    current_->show();

    if (first) {
        progress_->jump(1);
    } else {
        progress_->setCurve(turnCurve());
        // Restarts the turn at 0 so place starts the new page at its edge.
        progress_->jump(0);
        progress_->setTarget(1);
        if (!still)
            icon_->bounce();
    }
    place();
}

void OnboardingPages::place()
{
    if (!current_)
        return;
    const double t = progress_->value();
    const bool done = !progress_->running() && t >= 1;
    const int dir = leavingForward_ ? 1 : -1;
    // The new page starts one width away on the side it comes from and slides to 0. Example:
    // forward, width 720, t 0.25 gives dx = 720 × 0.75 = 540.
    const int dx = fadeOnly_ || done ? 0 : int(std::round(dir * width() * (1 - t)));
    current_->setGeometry(rect().translated(dx, 0));
    if (done) {
        // Once the turn has ended, the opacity effect is removed and the snapshot is dropped, so
        // later paints draw no leftover pixmap.
        current_->setGraphicsEffect(nullptr);
        leaving_ = QPixmap();
    } else {
        setWidgetOpacity(current_, t);
    }
    update();
}

void OnboardingPages::resizeEvent(QResizeEvent*)
{
    place();
}

void OnboardingPages::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Ink::dark();
    const QRectF r(rect());
    p.fillRect(r, dark ? white(0.08) : white(1));
    // A radial glow from the top-right corner, radius 520: full strength for the first 10 points,
    // then fading to transparent at the edge.
    QRadialGradient glow(r.topRight(), 520, r.topRight());
    QColor from = Theme::green2();
    from.setAlphaF(dark ? 0.16f : 0.13f);
    QColor to = from;
    to.setAlphaF(0);
    glow.setColorAt(0, from);
    glow.setColorAt(10.0 / 520, from);
    glow.setColorAt(1, to);
    p.fillRect(r, glow);

    if (!leaving_.isNull()) {
        const double t = progress_->value();
        // The old page moves opposite to the new one. Example: forward, width 720, t 0.25 gives dx
        // = −180, drawn at opacity 0.75.
        const int dir = leavingForward_ ? -1 : 1;
        const qreal dx = fadeOnly_ ? 0 : dir * width() * t;
        p.setOpacity(std::clamp(1 - t, 0.0, 1.0));
        p.drawPixmap(QPointF(dx, 0), leaving_);
    }
}

// --- Icon

OnboardingIcon::OnboardingIcon(const OnboardingPage& page, bool dark, QWidget* parent)
    : QWidget(parent), page_(page), dark_(dark), scale_(new Motion(MotionCurve::spring(0.25, 0.5), 1, this))
{
    setFixedSize(int(kIconSide), int(kIconSide));
    // The tile is decoration only, so clicks reach the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* underlay = new Underlay(
        this, [] { return QRectF(0, 0, kIconSide, kIconSide).adjusted(-30, -30, 30, 40); },
        [this](QPainter& p) { paintTile(p); });
    // Each step of the scale motion repaints the underlay that draws the tile.
    connect(scale_, &Motion::changed, underlay, &Underlay::changed);
}

double OnboardingIcon::scale() const
{
    return scale_->value();
}

void OnboardingIcon::bounce()
{
    if (Accessibility::reduceMotion())
        return;
    scale_->setCurve(MotionCurve::spring(0.25, 0.5));
    // Grows the tile to 1.06 with a quick spring, then after 180 ms settles it back to 1 with a
    // softer one.
    scale_->setTarget(1.06);
    QTimer::singleShot(180, this, [this] {
        scale_->setCurve(MotionCurve::spring(0.35, 0.6));
        scale_->setTarget(1);
    });
}

void OnboardingIcon::paintTile(QPainter& p) const
{
    const QRectF tile(0, 0, kIconSide, kIconSide);
    const qreal radius = 26;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling is done around the tile's centre, so the bounce grows the tile in place.
    const qreal s = Accessibility::reduceMotion() ? 1 : scale_->value();
    if (s != 1) {
        p.translate(tile.center());
        p.scale(s, s);
        p.translate(-tile.center());
    }

    Shadow::paintRounded(p, tile, radius,
                         ShadowSpec{QColor::fromRgbF(0, 0, 0, dark_ ? 0.5f : 0.1f), 18, QPointF(0, 10)});
    QPainterPath shape;
    shape.addRoundedRect(tile, radius, radius);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, dark_ ? white(0.22) : white(1));
    fill.setColorAt(1, dark_ ? white(0.15) : white(0.965));
    p.fillPath(shape, fill);
    QPainterPath outline;
    // The outline is inset half a point so its 1-point stroke stays inside the tile's edge.
    outline.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    p.setPen(QPen(dark_ ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0, 0, 0, 0.06f), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    if (!page_.icon) {
        const qreal logo = 78;
        p.save();
        p.translate(tile.center() - QPointF(logo / 2, logo / 2));
        LogoMark::paint(p, logo);
        p.restore();
        return;
    }
    // The symbol, painted with a gradient from the tint at 0.75 (top leading) to the tint.
    const qreal side = 50;
    // The symbol is rasterized at the screen scale times the bounce scale, so it stays sharp while
    // enlarged.
    const qreal dpr = deviceScale(p) * s;
    QPixmap mask = SymbolImage::pixmap(*page_.icon, side, Qt::white, dpr);
    if (mask.isNull())
        return;
    QImage glyph = mask.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter g(&glyph);
        // SourceIn keeps the glyph's alpha and replaces its colour with the tint gradient drawn
        // next.
        g.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QSizeF logical = QSizeF(glyph.size()) / glyph.devicePixelRatio();
        QLinearGradient ink(QPointF(0, 0), QPointF(logical.width(), logical.height()));
        QColor faint = page_.tint;
        faint.setAlphaF(0.75f);
        ink.setColorAt(0, faint);
        ink.setColorAt(1, page_.tint);
        g.fillRect(QRectF(QPointF(), logical), ink);
    }
    const QSizeF logical = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    p.drawImage(QRectF(tile.center() - QPointF(logical.width() / 2, logical.height() / 2), logical), glyph);
}

// --- Dots

PageDots::PageDots(OnboardingModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(&model_, &Observable::changed, this, qOverload<>(&QWidget::update));
}

QSize PageDots::sizeHint() const
{
    const int n = model_.count();
    // One long dot of 22, the other n − 1 dots of 7, and a 7-point gap after each of those.
    // Example: 4 pages give 22 + 21 + 21 = 64 by 7.
    return QSize(22 + (n - 1) * 7 + (n - 1) * 7, 7);
}

QRect PageDots::dotRect(int index) const
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += (i == model_.page() ? 22 : 7) + 7;
    return QRect(x, (height() - 7) / 2, index == model_.page() ? 22 : 7, 7);
}

void PageDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool dark = Ink::dark();
    for (int i = 0; i < model_.count(); ++i) {
        const bool current = i == model_.page();
        p.setBrush(current ? Theme::green()
                           : (dark ? QColor::fromRgbF(1, 1, 1, 0.22f) : QColor::fromRgbF(0, 0, 0, 0.15f)));
        const QRectF r(dotRect(i));
        p.drawRoundedRect(r, 3.5, 3.5);
    }
}

void PageDots::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < model_.count(); ++i) {
        // A little more than the dot itself takes the click.
        if (dotRect(i).adjusted(-3, -8, 3, 8).contains(event->position().toPoint())) {
            model_.show(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

// --- The whole view

OnboardingView::OnboardingView(OnboardingModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setFixedSize(kWidth, kPageHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pages_ = new OnboardingPages(model_);
    column->addWidget(pages_, 1);
    column->addWidget(new Hairline(pair(white(0.9), white(0.2))));

    auto* bar = new QWidget;
    bar->setFixedHeight(kBarHeight);
    bar->setAutoFillBackground(false);
    Underlay::makeHost(bar,
                       [bar](QPainter& p) { p.fillRect(bar->rect(), Ink::dark() ? white(0.08) : white(1)); });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(22, 0, 22, 0);

    skip_ = new TextButton(10, 6);
    skip_->addText(L("Bỏ qua"), TextStyle{13.5, QFont::Normal, quietInk()});
    hoverRow(skip_, QStringLiteral("ob.skip"), 8, true);
    QSizePolicy keep = skip_->sizePolicy();
    // A hidden skip button keeps its space, so on the last page the dots and next button stay
    // where they were.
    keep.setRetainSizeWhenHidden(true);
    skip_->setSizePolicy(keep);
    connect(skip_, &QAbstractButton::clicked, this, [this] {
        // onFinish is optional; without it, skip does nothing.
        if (model_.onFinish)
            model_.onFinish();
    });
    row->addWidget(skip_);

    back_ = new TextButton(8, 8);
    back_->addSymbol(QStringLiteral("chevron.left"), 12, quietInk());
    back_->setAccessibleName(L("Quay lại"));
    back_->setHelp(L("Quay lại"));
    hoverRow(back_, QString(), 8, true);
    connect(back_, &QAbstractButton::clicked, this, [this] { model_.back(); });
    row->addWidget(back_);

    row->addStretch(1);
    dots_ = new PageDots(model_);
    row->addWidget(dots_);
    row->addStretch(1);

    next_ = new CapsuleButton(L("Tiếp"), CapsuleStyle::next());
    hoverGlow(next_, QStringLiteral("ob.next"), false);
    connect(next_, &QAbstractButton::clicked, this, [this] { model_.next(); });
    row->addWidget(next_);
    column->addWidget(bar);

    connect(&model_, &Observable::changed, this, &OnboardingView::refresh);
    refresh();
}

void OnboardingView::refresh()
{
    // The last page hides skip and renames next; back shows from the second page on.
    const bool last = model_.page() >= model_.count() - 1;
    skip_->setVisible(!last);
    back_->setVisible(model_.page() >= 1);
    next_->setTitle(last ? L("Bắt đầu") : L("Tiếp"));
    dots_->updateGeometry();
}
