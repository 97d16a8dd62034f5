/*
 * Draws the standard button in one of two looks chosen once by ghost: a green gradient with white
 * text, or a light fill with green text. Its size is the one-line title plus fixed padding. The
 * constructor attaches press feedback and hover glow, and adds an Underlay for a soft shadow.
 * Colours follow Ink::dark() at each paint, and a disabled button paints both itself and its
 * shadow at kDisabledOpacity.
 */
#include "ui/views/green_button.h"

#include "ui/theme.h"
#include "ui/views/hover.h"
#include "ui/views/kit_text.h"
#include "ui/views/press_style.h"
#include "ui/views/shadow.h"
#include "ui/views/underlay.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPadX = 17, kPadY = 9;
constexpr qreal kDisabledOpacity = 0.45;

QColor rgbaF(float r, float g, float b, float a)
{
    return QColor::fromRgbF(r, g, b, a);
}

} // namespace

GreenButton::GreenButton(const QString& title, bool ghost, QWidget* parent)
    : QAbstractButton(parent), ghost_(ghost), title_(title)
{
    setFont(KitText::font(13, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(KitText::oneLine(title));
    PressStyle::attach(this);
    hoverGlow(this, QString(), false);
    // The shadow's rect grows 12 on three sides and 14 below, leaving extra room for the shadow's
    // downward offset of 2.
    shadow_ = new Underlay(
        this, [this] { return QRectF(rect()).adjusted(-12, -12, 12, 14); },
        [this](QPainter& p) {
            const QRectF r(rect());
            const ShadowSpec spec =
                ghost_ ? ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.05f), 3, QPointF(0, 2)}
                       : ShadowSpec{rgbaF(10 / 255.f, 143 / 255.f, 60 / 255.f, 0.28f), 6, QPointF(0, 2)};
            if (!isEnabled())
                p.setOpacity(kDisabledOpacity);
            Shadow::paintRounded(p, r, r.height() / 2, spec);
        });
}

void GreenButton::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    setAccessibleName(KitText::oneLine(title));
    updateGeometry();
    update();
    // The constructor always makes shadow_, so no null check is needed here, unlike in
    // CapsuleButton.
    shadow_->changed();
}

QSize GreenButton::sizeHint() const
{
    const QFontMetricsF fm(font(), this);
    // The padding is added before rounding up: an advance of 60.4 plus 34 gives 94.4, so the width
    // is 95.
    return QSize(int(std::ceil(fm.horizontalAdvance(KitText::oneLine(title_)) + 2 * kPadX)),
                 int(std::ceil(fm.height() + 2 * kPadY)));
}

void GreenButton::paintEvent(QPaintEvent*)
{
    const bool dark = Ink::dark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kDisabledOpacity);
    const QRectF r = QRectF(rect());
    const qreal radius = r.height() / 2;

    if (ghost_) {
        p.setBrush(dark ? rgbaF(0.20f, 0.185f, 0.17f, 0.92f) : rgbaF(1, 1, 1, 0.85f));
    } else {
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, QColor::fromRgbF(0.13f, 0.68f, 0.33f));
        fill.setColorAt(1, Theme::green());
        p.setBrush(fill);
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, radius, radius);

    QColor outline;
    // The outline is drawn after the fill, inset half a pixel so the 1-pixel stroke stays inside
    // the capsule; its colour depends on both the look and the dark mode.
    if (ghost_)
        outline = dark ? rgbaF(1, 1, 1, 0.133f) : rgbaF(0, 0, 0, 0.07f);
    else
        outline = dark ? rgbaF(0.20f, 0.185f, 0.17f, 0.4025f) : rgbaF(1, 1, 1, 0.35f);
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    // Ghost text uses the second green in dark mode; the filled look always uses white.
    p.setPen(ghost_ ? (dark ? Theme::green2() : Theme::green()) : QColor(Qt::white));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, KitText::oneLine(title_));
}
