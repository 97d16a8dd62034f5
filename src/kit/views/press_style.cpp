/*
 * Shrinks a button while it is pressed. One PressStyle, a child of the button, turns press,
 * release and mouse moves into a target of 0.97 or 1 for its Motion. Each Motion step runs apply,
 * which keeps a ScaleEffect on the button only while the scale is off 1 or still moving. The
 * effect reads the scale from the style each time it draws.
 */
#include "kit/views/press_style.h"

#include "kit/motion.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>

namespace {

constexpr double kPressed = 0.97;

// Draws the button scaled about its centre; present only while the scale is not 1.
class ScaleEffect : public QGraphicsEffect {
public:
    explicit ScaleEffect(const PressStyle* style) : style_(style) {}

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        // Scales about the source's centre: at 0.97, a 100-wide button draws 97 wide, 1.5 in from
        // each side; save and restore keep the transform from reaching later painting.
        const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        const double s = style_->scale();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(centre);
        painter->scale(s, s);
        painter->translate(-centre);
        painter->drawPixmap(offset, pm);
        painter->restore();
    }

private:
    const PressStyle* style_;
};

} // namespace

// With the button as parent, the style lives as long as the button and of() can find it; the
// motion starts at rest, 1.0.
PressStyle::PressStyle(QAbstractButton* button)
    : QObject(button), button_(button), motion_(new Motion(Motions::press(), 1.0, this))
{
    connect(motion_, &Motion::changed, this, &PressStyle::apply);
    connect(button, &QAbstractButton::pressed, this, &PressStyle::follow);
    connect(button, &QAbstractButton::released, this, &PressStyle::follow);
    button->installEventFilter(this);
}

PressStyle* PressStyle::attach(QAbstractButton* button)
{
    // A second attach returns the first style, so the signals and the event filter are never added
    // twice.
    if (PressStyle* existing = of(button))
        return existing;
    return new PressStyle(button);
}

PressStyle* PressStyle::of(const QAbstractButton* button)
{
    return button->findChild<PressStyle*>(QString(), Qt::FindDirectChildrenOnly);
}

double PressStyle::scale() const
{
    return motion_->value();
}

bool PressStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging out of a pressed button lifts it without a signal: look again once it has decided.
    if (watched == button_ && event->type() == QEvent::MouseMove)
        QMetaObject::invokeMethod(this, &PressStyle::follow, Qt::QueuedConnection);
    // Returning false passes every event on to the button; the queued follow reads isDown only
    // after the button has handled the move.
    return false;
}

void PressStyle::follow()
{
    motion_->setTarget(button_->isDown() ? kPressed : 1.0);
}

void PressStyle::apply()
{
    // At exactly 1 and stopped, the effect is dropped, and setGraphicsEffect deletes it; an effect
    // of another type is left alone at rest but replaced once the scale moves.
    const bool resting = motion_->value() == 1.0 && !motion_->running();
    auto* effect = dynamic_cast<ScaleEffect*>(button_->graphicsEffect());
    if (resting) {
        if (effect)
            button_->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect)
        button_->setGraphicsEffect(new ScaleEffect(this));
    else
        effect->update();
}

PlainButton::PlainButton(QWidget* parent) : QAbstractButton(parent)
{
    PressStyle::attach(this);
}
