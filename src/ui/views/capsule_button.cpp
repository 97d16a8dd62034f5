/*
 * Defines the call-to-action capsule. Three CapsuleStyle presets fill in font size, padding,
 * colours and shadow. CapsuleButton sizes itself from its one-line title plus padding, and paints
 * a rounded vertical gradient with centred white text. When the style's shadow is visible, an
 * Underlay paints that shadow over the button's rect grown by the shadow's reach. A disabled
 * button paints both itself and its shadow at 0.45 opacity.
 */
#include "ui/views/capsule_button.h"

#include "ui/theme.h"
#include "ui/views/kit_text.h"
#include "ui/views/press_style.h"
#include "ui/views/underlay.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// Theme's green with only its alpha replaced; the presets use it for their shadows, with a from 0
// to 1.
QColor greenAlpha(qreal a)
{
    QColor c = Theme::green();
    c.setAlphaF(float(a));
    return c;
}

} // namespace

CapsuleStyle CapsuleStyle::care()
{
    CapsuleStyle s;
    s.fontSize = 14.5;
    s.padX = 26;
    s.padY = 12;
    s.top = QColor::fromRgbF(0.13f, 0.70f, 0.34f);
    s.bottom = Theme::green();
    s.borderOpacity = 0.35;
    s.shadow = ShadowSpec{greenAlpha(0.35), 10, QPointF(0, 5)};
    return s;
}

CapsuleStyle CapsuleStyle::openApp()
{
    CapsuleStyle s;
    s.fontSize = 13.5;
    s.padX = 12;
    s.padY = 10;
    s.top = QColor::fromRgbF(0.13f, 0.70f, 0.34f);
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
    // sizeHint raises the width to this minimum: with padX 20, a title 25 wide gives 65, which
    // becomes 70.
    s.minWidth = 70;
    s.top = Theme::green();
    s.bottom = Theme::green();
    return s;
}

CapsuleButton::CapsuleButton(const QString& title, const CapsuleStyle& style, QWidget* parent)
    : QAbstractButton(parent), style_(style), title_(title)
{
    setAccessibleName(KitText::oneLine(title));
    setFont(KitText::font(style.fontSize, style.weight));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    PressStyle::attach(this);
    // Without a visible shadow no Underlay is made and shadow_ stays null, which setTitle checks
    // before using it.
    if (style_.shadow.visible()) {
        // Growing the rect by the reach on every edge gives the blurred, offset shadow room to
        // paint outside the button.
        const qreal reach = Shadow::reach(style_.shadow);
        shadow_ = new Underlay(
            this, [this, reach] { return QRectF(rect()).adjusted(-reach, -reach, reach, reach); },
            [this](QPainter& p) {
                const QRectF r(rect());
                if (!isEnabled())
                    p.setOpacity(0.45);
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
    // updateGeometry comes first because the new title changes sizeHint; the layout must ask
    // again, and the shadow then follows the new rect.
    updateGeometry();
    update();
    if (shadow_)
        shadow_->changed();
}

QSize CapsuleButton::sizeHint() const
{
    const QFontMetricsF fm(font(), this);
    // The text advance is rounded up before the padding is added on both sides: an advance of 80.3
    // with padX 26 gives 81 + 52 = 133.
    const int w = int(std::ceil(fm.horizontalAdvance(KitText::oneLine(title_)))) + 2 * style_.padX;
    return QSize(std::max(w, style_.minWidth), int(std::ceil(fm.height())) + 2 * style_.padY);
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    const QRectF r(rect());
    // A radius of half the height makes both ends full semicircles.
    const qreal radius = r.height() / 2;
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, style_.top);
    fill.setColorAt(1, style_.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    if (style_.borderOpacity > 0) {
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(style_.borderOpacity)), 1));
        p.setBrush(Qt::NoBrush);
        // Insetting by half a pixel keeps the 1-pixel stroke wholly inside the fill's edge; the
        // radius shrinks by the same amount to match.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, KitText::oneLine(title_));
}
