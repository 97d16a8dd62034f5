/*
 * Paints a grey track circle, then a coloured stroke over the fraction that KitMath::fillFraction
 * gives for the value; the label sits centred in a grid inside the stroke.
 */
#include "kit/views/ring.h"

#include "kit/kit_math.h"

#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kSide = 108, kPad = 6;
constexpr qreal kRingLine = 12;

} // namespace

Ring::Ring(double value, const Tone& color, QWidget* label, QWidget* parent)
    : QWidget(parent), value_(value), color_(color), label_(label)
{
    // 108 plus 6 on each side gives a fixed 120 by 120 square.
    setFixedSize(kSide + 2 * kPad, kSide + 2 * kPad);
    auto* grid = new QGridLayout(this);
    // Margins of 6 + 12 = 18 keep the label inside the stroke's inner edge.
    grid->setContentsMargins(kPad + int(kRingLine), kPad + int(kRingLine), kPad + int(kRingLine),
                             kPad + int(kRingLine));
    if (label_)
        grid->addWidget(label_, 0, 0, Qt::AlignCenter);
}

void Ring::setValue(double value)
{
    // NaN never equals itself, so two NaNs are checked apart to skip a needless repaint.
    if (value == value_ || (std::isnan(value) && std::isnan(value_)))
        return;
    value_ = value;
    update();
}

void Ring::setColor(const Tone& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void Ring::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // 6 + 12 / 2 = 12 puts the middle of the 12-wide pen so its outer edge lies on the pad.
    const qreal inset = kPad + kRingLine / 2;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tone::track().now(), kRingLine));
    p.drawEllipse(circle);
    const double f = KitMath::fillFraction(value_);
    if (f <= 0)
        return;
    p.setPen(QPen(color_.now(), kRingLine, Qt::SolidLine, Qt::FlatCap));
    if (f >= 1)
        p.drawEllipse(circle);
    else
        p.drawArc(circle, 90 * 16, -int(std::round(f * 360 * 16)));
}
