/*
 * fade() photographs `over`, runs the change, and lays this overlay across `over`. It then
 * restarts a motion from 0 to 1. Each motion change calls step(), which sets the incoming part's
 * opacity to t and repaints the old picture at 1−t. Once the motion rests at 1, the picture is
 * dropped, the effect removed and the overlay hidden. running() is true while the picture is held,
 * and a resize of `over` ends the fade at once.
 */
#include "kit/views/crossfade.h"

#include "kit/motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>

void setWidgetOpacity(QWidget* w, double opacity)
{
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(fade);
    }
    // Values outside 0...1 are clamped, so overshooting curves never produce an invalid opacity.
    fade->setOpacity(std::clamp(opacity, 0.0, 1.0));
}

Crossfade::Crossfade(QWidget* over, QWidget* incoming)
    : QWidget(over), over_(over), incoming_(incoming), progress_(new Motion(MotionCurve::easeOut(0), 1, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // The overlay watches `over` to notice its resizes.
    over_->installEventFilter(this);
    connect(progress_, &Motion::changed, this, &Crossfade::step);
}

void Crossfade::fade(const std::function<void()>& change, MotionCurve curve)
{
    leaving_ = over_->grab(); // a fade under way is in the picture as it stands
    change();
    setGeometry(over_->rect());
    raise();
    show();
    progress_->setCurve(curve);
    // Jumping to 0 before targeting 1 restarts the fade even if one was under way.
    progress_->jump(0);
    progress_->setTarget(1);
    // Calling step() at once sets the incoming part to opacity 0 before anything is painted.
    step();
}

void Crossfade::finish()
{
    progress_->jump(1);
    step();
}

bool Crossfade::running() const
{
    return !leaving_.isNull();
}

void Crossfade::step()
{
    const double t = progress_->value();
    // Only a motion that has stopped at 1 ends the fade, so a curve passing 1 on its way keeps
    // going.
    if (!progress_->running() && t >= 1) {
        leaving_ = QPixmap();
        // Removing the effect, rather than leaving it at opacity 1, returns the incoming part to
        // plain painting.
        incoming_->setGraphicsEffect(nullptr);
        hide();
        return;
    }
    setWidgetOpacity(incoming_, t);
    update();
}

void Crossfade::paintEvent(QPaintEvent*)
{
    if (leaving_.isNull())
        return;
    QPainter p(this);
    // At t 0.3 the old picture shows at 0.7 over new content at 0.3.
    p.setOpacity(std::clamp(1 - progress_->value(), 0.0, 1.0));
    p.drawPixmap(QPoint(0, 0), leaving_);
}

bool Crossfade::eventFilter(QObject* watched, QEvent* event)
{
    // The old picture no longer fits a new size: the new content shows at once.
    if (watched == over_ && event->type() == QEvent::Resize && running())
        finish();
    // Returning false lets `over` still handle its own resize.
    return false;
}
