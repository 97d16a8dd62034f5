/*
 * Draws a score ring: a faint track circle, then a green conical-gradient arc whose length follows
 * an animated Motion, with two centred text labels stacked inside the stroke. setValue keeps the
 * raw value for value() and hands arcTarget's clamped form to the Motion, which jumps there when
 * reduced motion is on and animates otherwise. Every Motion change repaints, so paintEvent always
 * reads the value now shown.
 */
#include "kit/views/big_ring.h"

#include "kit/motion.h"
#include "kit/theme.h"
#include "kit/views/text_label.h"
#include "platform/accessibility.h"

#include <QConicalGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// What the arc animates towards: out-of-range values are held near the range, NaN draws nothing.
double arcTarget(double value)
{
    // NaN becomes 0, and 5.0 becomes 2.0. Painting clamps again to 0...1, so 1.0 and 2.0 both draw
    // a full ring; this clamp only limits how far the motion travels.
    return std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 2.0);
}

} // namespace

BigRing::BigRing(double value, qreal size, qreal line, const QString& big, const QString& small,
                 QWidget* parent)
    : QWidget(parent), value_(value), size_(size), line_(line),
      arc_(new Motion(Motions::bigRing(), arcTarget(value), this))
{
    // The widget is a fixed square of side ceil(size): a size of 120.4 gives 121×121.
    setFixedSize(BigRing::sizeHint());
    // qOverload<> picks the argument-less update() among QWidget's overloads, so each step of the
    // motion schedules a repaint.
    connect(arc_, &Motion::changed, this, qOverload<>(&QWidget::update));

    // The figure scales with the ring: a size of 200 gives 60.
    TextStyle bigStyle{0.3 * size, QFont::Bold, Tone::grey(0.1, 0.896), -1.5};
    bigStyle.align = Qt::AlignHCenter;
    bigStyle.rolling = true;
    big_ = new TextLabel(big, bigStyle, this);
    TextStyle smallStyle{12.5, QFont::Normal, Tone::grey(0.45, 0.602)};
    smallStyle.align = Qt::AlignHCenter;
    small_ = new TextLabel(small, smallStyle, this);

    auto* column = new QVBoxLayout(this);
    // Margins equal to the line width keep the labels clear of the stroke.
    column->setContentsMargins(int(line), int(line), int(line), int(line));
    column->setSpacing(0);
    // Equal stretches above and below centre the two labels vertically.
    column->addStretch();
    column->addWidget(big_, 0, Qt::AlignHCenter);
    column->addWidget(small_, 0, Qt::AlignHCenter);
    column->addStretch();
}

QSize BigRing::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return QSize(side, side);
}

double BigRing::shownValue() const
{
    return arc_->value();
}

void BigRing::setValue(double value)
{
    // NaN never compares equal, so a repeated NaN needs its own test to be ignored.
    if (value == value_ || (std::isnan(value) && std::isnan(value_)))
        return;
    value_ = value;
    if (Accessibility::reduceMotion())
        arc_->jump(arcTarget(value));
    else
        arc_->setTarget(arcTarget(value));
}

void BigRing::setTexts(const QString& big, const QString& small)
{
    big_->setText(big);
    small_->setText(small);
}

void BigRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Ink::dark();
    const qreal inset = line_ / 2;
    const QRectF circle = QRectF(0, 0, size_, size_).adjusted(inset, inset, -inset, -inset);

    p.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.114f) : QColor::fromRgbF(0, 0, 0, 0.06f), line_,
                  Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);

    const double shown = arc_->value();
    const double f = std::clamp(shown, 0.0, 1.0);
    if (f <= 0)
        return;
    const QColor light = QColor::fromRgbF(0.2f, 0.8f, 0.45f);
    QConicalGradient gradient(circle.center(), 90); // 12 o'clock
    gradient.setColorAt(0, light);
    gradient.setColorAt(0.5, Theme::green());
    gradient.setColorAt(1, light);
    p.setPen(QPen(QBrush(gradient), line_, Qt::SolidLine, Qt::RoundCap));
    // From 1 on, the whole circle is stroked. Otherwise drawArc takes sixteenths of a degree, and
    // a negative span runs clockwise: f 0.25 spans -1440, a quarter turn from 12 o'clock.
    if (f >= 1)
        p.drawEllipse(circle);
    else
        p.drawArc(circle, 90 * 16, -int(std::round(f * 360 * 16)));
}
