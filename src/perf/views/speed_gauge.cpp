/*
 * Paints the dial by hand and places three child labels (figure, unit and caption) over it.
 * setValue turns the value into a 0 to 1 position through PerfRules::gaugePosition and drives the
 * needle_ Motion, whose changed signal repaints the widget. paintEvent draws both the arc and the
 * needle from the Motion's current value, not from value_, so the two move together during the
 * animation. setActive restyles the caption and the figure, then re-places the caption to make
 * room for the dot painted at its left. The widget's size is fixed at construction from kDial,
 * kWidth and the caption's height.
 */
#include "perf/views/speed_gauge.h"

#include "kit/motion.h"
#include "kit/views/text_label.h"
#include "perf/perf_rules.h"
#include "platform/accessibility.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// kLine is the stroke width of both the track and the value arc; paintEvent insets the circle by
// half of it so the stroke stays inside the dial's square.
constexpr qreal kLine = 12;
constexpr qreal kNeedleLength = 52, kNeedleWidth = 3, kHub = 10;
constexpr int kReadoutBelow = 44; // from the centre to the readout's middle
constexpr int kCaptionGap = 22, kDot = 8, kDotGap = 5;
constexpr double kSpringFrom = 0.01; // of the scale: about 2.7° of the needle's turn

// The arc of a fraction of the dial, clockwise from the open quarter's left end.
void strokeArc(QPainter& p, const QRectF& circle, double fraction)
{
    // Qt counts angles counter-clockwise from three o'clock, so 225° is the lower left, and a
    // negative sweep runs clockwise. The full sweep of 270° ends at -45°, leaving the bottom
    // quarter open; a fraction of 0.5 sweeps -135° and ends at 90°, the top centre.
    QPainterPath path;
    path.arcMoveTo(circle, 225);
    path.arcTo(circle, 225, -270 * fraction);
    p.drawPath(path);
}

} // namespace

// The needle Motion starts at 0 and is parented to the gauge, so it is deleted together with it.
SpeedGauge::SpeedGauge(const QString& title, double maxValue, const QColor& tint, QWidget* parent)
    : QWidget(parent), maxValue_(maxValue), tint_(tint),
      needle_(new Motion(MotionCurve::spring(0.35, 0.8), 0, this))
{
    // qOverload selects QWidget's argument-free update slot, so every step of the Motion schedules
    // a repaint.
    connect(needle_, &Motion::changed, this, qOverload<>(&QWidget::update));
    TextStyle figure{22, QFont::Bold, Tone::primaryText()};
    figure.align = Qt::AlignHCenter;
    figure.rolling = true;
    readout_ = new TextLabel(PerfRules::gaugeReadout(0), figure, this);
    TextStyle unit{11, QFont::Normal, Tone::mutedText()};
    unit.align = Qt::AlignHCenter;
    unit_ = new TextLabel(QStringLiteral("MB/s"), unit, this);
    TextStyle caption{13, QFont::Normal, Tone::secondaryText()};
    caption_ = new TextLabel(title, caption, this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed at 176 px wide and, with a 20 px caption, 150 + 22 + 20 = 192 px tall.
    setFixedSize(naturalSize());
}

QSize SpeedGauge::naturalSize() const
{
    return QSize(kWidth, kDial + kCaptionGap + caption_->sizeHint().height());
}

QSize SpeedGauge::sizeHint() const
{
    return naturalSize();
}

QRectF SpeedGauge::dial() const
{
    return QRectF((width() - kDial) / 2.0, 0, kDial, kDial);
}

double SpeedGauge::position() const
{
    return PerfRules::gaugePosition(value_, maxValue_);
}

double SpeedGauge::shownPosition() const
{
    return needle_->value();
}

void SpeedGauge::setValue(double value)
{
    // An unchanged value returns early, so identical repeated reports neither restart the spring
    // nor repaint the dial.
    if (value == value_)
        return;
    value_ = value;
    readout_->setText(PerfRules::gaugeReadout(value));
    // The spring carries the needle over visible moves; the small wobble of a steady run moves it
    // at once, so a running test does not keep the dial animating between its reports.
    const double target = position();
    const bool small = std::abs(target - needle_->value()) < kSpringFrom;
    // A hidden gauge jumps straight to its target, so it already shows the value when it appears.
    if (Accessibility::reduceMotion() || !isVisible() || small)
        needle_->jump(target);
    else
        needle_->setTarget(target);
    update();
}

void SpeedGauge::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    TextStyle s = caption_->style();
    s.weight = active ? QFont::DemiBold : QFont::Normal;
    s.tone = active ? Tone(tint_) : Tone::secondaryText();
    caption_->setStyle(s);
    // A live figure changes several times a second: its digits roll only when the figure settles on
    // a result, not at every report.
    TextStyle figure = readout_->style();
    figure.rolling = !active;
    readout_->setStyle(figure);
    // The caption is placed again because its weight changed and the lead left for the dot appears
    // or goes away.
    place();
    update();
}

void SpeedGauge::setTitle(const QString& title)
{
    caption_->setText(title);
    place();
}

void SpeedGauge::resizeEvent(QResizeEvent*)
{
    place();
}

void SpeedGauge::place()
{
    const QRectF d = dial();
    // The figure's middle sits kReadoutBelow below the dial's centre (75 + 44 = 119 for a 150 px
    // dial), and the unit label starts where the figure ends.
    const int cy = int(d.center().y());
    const int figureH = readout_->sizeHint().height();
    const int unitH = unit_->sizeHint().height();
    readout_->setGeometry(0, cy + kReadoutBelow - figureH / 2, width(), figureH);
    unit_->setGeometry(0, cy + kReadoutBelow + figureH / 2, width(), unitH);
    const QSize c = caption_->sizeHint();
    const int lead = active_ ? kDot + kDotGap : 0;
    // The caption and the dot's lead are centred as one block: width 176, lead 8 + 5 = 13 and a 40
    // px caption give (176 - 13 - 40) / 2 = 61, so x = 74. The width is clipped so the caption
    // never passes the right edge.
    const int x = std::max(0, (width() - lead - c.width()) / 2) + lead;
    caption_->setGeometry(x, kDial + kCaptionGap, std::min(c.width(), width() - x), c.height());
}

void SpeedGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF d = dial();
    const QRectF circle = d.adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2);
    // Clamping keeps the arc and the needle within the scale's ends even if the Motion's value
    // leaves the 0 to 1 range.
    const double f = std::clamp(needle_->value(), 0.0, 1.0);

    p.setBrush(Qt::NoBrush);
    // The full track is drawn first, and the value arc is painted over it.
    p.setPen(QPen(Tone::track().now(), kLine, Qt::SolidLine, Qt::RoundCap));
    strokeArc(p, circle, 1);
    if (f > 0) {
        QLinearGradient gradient(d.topLeft(), d.bottomLeft());
        QColor faint = tint_;
        // The gradient runs from the tint at 60% opacity at the top to the full tint at the
        // bottom.
        faint.setAlphaF(0.6f);
        gradient.setColorAt(0, faint);
        gradient.setColorAt(1, tint_);
        p.setPen(QPen(QBrush(gradient), kLine, Qt::SolidLine, Qt::RoundCap));
        strokeArc(p, circle, f);
    }

    const QColor ink = Tone::primaryText().now();
    p.save();
    p.translate(d.center());
    // In the rotated frame, the needle is a rounded bar running from the centre straight up;
    // needleAngle alone turns it to the value.
    p.rotate(PerfRules::needleAngle(f));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(-kNeedleWidth / 2, -kNeedleLength, kNeedleWidth, kNeedleLength),
                      kNeedleWidth / 2, kNeedleWidth / 2);
    // Restoring the painter drops the translation, which is why the hub is drawn at d.center() in
    // the widget's own coordinates.
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(d.center(), kHub / 2, kHub / 2);

    if (active_) {
        const QRect c = caption_->geometry();
        p.setBrush(tint_);
        // The dot is centred kDotGap plus its radius to the left of the caption, lined up with the
        // caption's middle.
        p.drawEllipse(QPointF(c.left() - kDotGap - kDot / 2.0, c.center().y() + 0.5), kDot / 2.0, kDot / 2.0);
    }
}
