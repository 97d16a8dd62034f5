/*
 * Builds the preset capsule styles and the button that paints them. The constructor sets the
 * accessible name, the font and a fixed size policy, attaches press feedback, and gives either the
 * hover glow or the pointing cursor. A visible shadow gets an Underlay covering the button's rect
 * grown by the shadow's reach, painted as a capsule. The size comes from the one-line title plus
 * padding. Painting fills the capsule plainly or with a top-to-bottom gradient, adds the optional
 * inner outline, and centres the title. Tone values are resolved with now() at paint time.
 */
#include "kit/views/capsule_button.h"

#include "kit/theme.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/press_style.h"
#include "kit/views/underlay.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// The body and its shadow both use this value, so a disabled button fades evenly.
constexpr qreal kDisabledOpacity = 0.45;

// Returns the theme green with alpha `a`, the colour the shadows use.
QColor greenAlpha(qreal a)
{
    QColor c = Theme::green();
    c.setAlphaF(float(a));
    return c;
}

// The gradient at the top of the green capsules.
QColor lightGreen()
{
    return QColor::fromRgbF(0.13f, 0.70f, 0.34f);
}

// The dark appearance's capsule colour.
QColor darkFill(float a)
{
    return QColor::fromRgbF(0.20f, 0.185f, 0.17f, a);
}

} // namespace

CapsuleStyle CapsuleStyle::care()
{
    CapsuleStyle s;
    s.fontSize = 14.5;
    s.padX = 26;
    s.padY = 12;
    s.top = lightGreen();
    s.bottom = Theme::green();
    s.border = QColor::fromRgbF(1, 1, 1, 0.35f);
    s.shadow = ShadowSpec{greenAlpha(0.35), 10, QPointF(0, 5)};
    return s;
}

CapsuleStyle CapsuleStyle::openApp()
{
    CapsuleStyle s;
    s.fontSize = 13.5;
    s.padX = 12;
    s.padY = 10;
    s.top = lightGreen();
    s.bottom = Theme::green();
    s.shadow = ShadowSpec{greenAlpha(0.3), 6, QPointF(0, 3)};
    return s;
}

CapsuleStyle CapsuleStyle::next()
{
    CapsuleStyle s;
    s.fontSize = 14;
    s.padX = 20;
    s.padY = 9;
    s.minWidth = 70;
    s.top = Theme::green();
    s.bottom = Theme::green();
    return s;
}

CapsuleStyle CapsuleStyle::green(bool ghost)
{
    CapsuleStyle s;
    s.fontSize = 13;
    s.padX = 17;
    s.padY = 9;
    s.glow = true;
    if (ghost) {
        s.top = Tone::pair(QColor::fromRgbF(1, 1, 1, 0.85f), darkFill(0.92f));
        s.border = Tone::pair(QColor::fromRgbF(0, 0, 0, 0.07f), QColor::fromRgbF(1, 1, 1, 0.133f));
        s.text = Tone::green();
        s.shadow = ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.05f), 3, QPointF(0, 2)};
    } else {
        s.top = QColor::fromRgbF(0.13f, 0.68f, 0.33f);
        s.bottom = Theme::green();
        s.border = Tone::pair(QColor::fromRgbF(1, 1, 1, 0.35f), darkFill(0.4025f));
        s.shadow = ShadowSpec{greenAlpha(0.28), 6, QPointF(0, 2)};
    }
    return s;
}

CapsuleButton::CapsuleButton(const QString& title, const CapsuleStyle& style, QWidget* parent)
    : QAbstractButton(parent), style_(style), title_(title)
{
    setAccessibleName(KitText::oneLine(title));
    setFont(KitText::font(style.fontSize, style.weight));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PressStyle::attach(this);
    if (style_.glow)
        hoverGlow(this, QString(), false);
    else
        setCursor(Qt::PointingHandCursor);
    if (style_.shadow.visible()) {
        // The underlay extends by reach on every side: with a reach of 15, a 100×40 button gets a
        // 130×70 area at (-15,-15).
        const qreal reach = Shadow::reach(style_.shadow);
        shadow_ = new Underlay(
            this, [this, reach] { return QRectF(rect()).adjusted(-reach, -reach, reach, reach); },
            [this](QPainter& p) {
                const QRectF r(rect());
                // The shadow dims together with the disabled body.
                if (!isEnabled())
                    p.setOpacity(kDisabledOpacity);
                // A radius of half the height makes the ends semicircles.
                Shadow::paintRounded(p, r, r.height() / 2, style_.shadow);
            });
    }
}

void CapsuleButton::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    setAccessibleName(KitText::oneLine(title));
    // A new title can change the width, so the layout and the shadow's area are refreshed.
    updateGeometry();
    update();
    // changed() makes the underlay take the button's new size.
    if (shadow_)
        shadow_->changed();
}

void CapsuleButton::setColors(const Tone& fill, const Tone& text)
{
    // An unchanged plain fill with unchanged colours needs no repaint. Any change also drops the
    // gradient's bottom, so `top` alone fills the capsule.
    if (style_.top == fill && !style_.bottom && style_.text == text)
        return;
    style_.top = fill;
    style_.bottom.reset();
    style_.text = text;
    update();
}

QSize CapsuleButton::sizeHint() const
{
    const QFontMetricsF fm(font(), this);
    // The width is the title's ceil'd advance plus both paddings, but at least minWidth. An
    // advance of 47.3 with padX 20 gives 88, and a minWidth of 70 leaves it at 88.
    const int w = int(std::ceil(fm.horizontalAdvance(KitText::oneLine(title_)))) + 2 * style_.padX;
    return QSize(std::max(w, style_.minWidth), int(std::ceil(fm.height())) + 2 * style_.padY);
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kDisabledOpacity);
    const QRectF r(rect());
    // Half the height makes the rectangle a capsule at any width.
    const qreal radius = r.height() / 2;
    if (style_.bottom) {
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, style_.top.now());
        fill.setColorAt(1, style_.bottom->now());
        p.setBrush(fill);
    } else {
        p.setBrush(style_.top.now());
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, radius, radius);
    if (style_.border) {
        p.setPen(QPen(style_.border->now(), 1));
        p.setBrush(Qt::NoBrush);
        // The 1-point stroke is inset half a point so it lies fully inside the edge. The radius
        // shrinks by the same amount to stay concentric.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
    p.setPen(style_.text.now());
    p.setFont(font());
    // The title is drawn from title_, not QAbstractButton's text, and on a single line.
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, KitText::oneLine(title_));
}
