/*
 * A checkable button that paints its own track and knob and lays a text label out after them. The
 * knob position is a Motion value from 0 to 1. A press goes through nextCheckState, which animates
 * the knob, or jumps it when reduced motion is asked for. setOn moves it at once. describe keeps
 * the accessible name and on or off description in step after each change.
 */
#include "kit/views/mini_switch.h"

#include "foundation/lang.h"
#include "kit/motion.h"
#include "kit/theme.h"
#include "kit/views/press_style.h"
#include "kit/views/shadow.h"
#include "kit/views/text_label.h"
#include "platform/accessibility.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The knob travels 32 - 14 - 2 × 2 = 14 pixels between its off and on positions.
constexpr qreal kTrackW = 32, kTrackH = 18, kKnob = 14, kKnobPad = 2;

} // namespace

// The Motion starts at the initial state, so a new switch shows no animation.
MiniSwitch::MiniSwitch(bool isOn, const QString& label, QWidget* parent)
    : QAbstractButton(parent), knob_(new Motion(Motions::toggle(), isOn ? 1 : 0, this))
{
    setCheckable(true);
    setChecked(isOn);
    PressStyle::attach(this);
    connect(knob_, &Motion::changed, this, qOverload<>(&QWidget::update));

    TextStyle style{12.5, QFont::Normal, Tone::primaryText()};
    style.wrap = true;
    label_ = new TextLabel(label, style, this);
    // Clicks on the text pass through to the button and toggle it.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addSpacing(int(kTrackW) + 8); // the painted track and the gap after it
    line->addWidget(label_, 1, Qt::AlignVCenter);
    setMinimumHeight(int(kTrackH));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    describe();
}

double MiniSwitch::knob() const
{
    return knob_->value();
}

void MiniSwitch::setOn(bool on)
{
    // An unchanged state does nothing, so the knob is not jumped while it is still animating.
    if (on == isChecked())
        return;
    setChecked(on);
    knob_->jump(on ? 1 : 0);
    describe();
}

void MiniSwitch::setLabel(const QString& label)
{
    label_->setText(label);
}

void MiniSwitch::nextCheckState()
{
    // The base call flips the checked state first, so isChecked below reads the new value.
    QAbstractButton::nextCheckState();
    if (Accessibility::reduceMotion())
        knob_->jump(isChecked() ? 1 : 0);
    else
        knob_->setTarget(isChecked() ? 1 : 0);
    describe();
}

void MiniSwitch::describe()
{
    setAccessibleName(label_->text());
    setAccessibleDescription(isChecked() ? L("Đang bật") : L("Đang tắt"));
}

void MiniSwitch::paintEvent(QPaintEvent*)
{
    const bool dark = Ink::dark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    const QRectF track(0, (height() - kTrackH) / 2, kTrackW, kTrackH);
    // Clamped so the knob stays inside the track even when the motion's value passes 0 or 1.
    const double t = std::clamp(knob_->value(), 0.0, 1.0);
    const qreal offWhite = dark ? 0.35 : 0.75;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? Theme::green2()
                           : QColor::fromRgbF(float(offWhite), float(offWhite), float(offWhite)));
    p.drawRoundedRect(track, kTrackH / 2, kTrackH / 2);

    // At t 0 the knob's left edge is at 2; at t 1 it is at 16, leaving 2 pixels before the track's
    // end at 32.
    const qreal x = track.left() + kKnobPad + t * (kTrackW - kKnob - 2 * kKnobPad);
    const QRectF knob(x, track.top() + kKnobPad, kKnob, kKnob);
    Shadow::paintRounded(p, knob, kKnob / 2, ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.2f), 1, QPointF(0, 0.5)});
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}
