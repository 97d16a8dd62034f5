/*
 * Hover effects attach as child objects of a widget and turn its Enter, Leave and EnabledChange
 * events into a hovered flag that drives a Motion between 0 and 1; each motion step calls the
 * subclass's repaint. A lift paints a tint and an inner border on an overlay kept above the
 * widget's children, plus a shadow underlay. A row paints a grey rounded fill through the widget
 * as underlay host. A glow paints a green shadow underlay. HoverRegion::of lets content find the
 * nearest lift or row around it.
 */
#include "kit/views/hover.h"

#include "kit/motion.h"
#include "kit/theme.h"
#include "kit/views/rounded_path.h"
#include "kit/views/shadow.h"
#include "kit/views/underlay.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {

QColor clampedAlpha(QColor c, qreal a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

// Blur radii in steps, so an animating shadow reuses a handful of cached images.
qreal stepped(qreal blur, qreal step)
{
    // E.g. stepped(2.3, 0.5) rounds 4.6 to 5 and gives 2.5.
    return std::round(blur / step) * step;
}

// The lift's tint and hairline, drawn over the card's content; it never takes clicks.
class LiftOverlay : public QWidget {
public:
    LiftOverlay(QWidget* target, const HoverLift* lift) : QWidget(target), lift_(lift)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target->rect());
        target->installEventFilter(this);
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each resize of the target resizes the overlay, and each child added later raises the
        // overlay back over that child.
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize) {
                setGeometry(parentWidget()->rect());
            } else if (event->type() == QEvent::ChildAdded) {
                // The overlay's own addition to the target also arrives here and needs no raise.
                if (static_cast<QChildEvent*>(event)->child() != this)
                    raise();
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        const qreal t = lift_->progress();
        // At rest the overlay draws nothing.
        if (t <= 0)
            return;
        const bool dark = Ink::dark();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        p.fillPath(roundedPath(r, lift_->radius()), clampedAlpha(Theme::green2(), (dark ? 0.07 : 0.045) * t));
        // A 1.5-point border inside the edge.
        const qreal w = 1.5;
        p.setPen(QPen(clampedAlpha(Theme::green2(), (dark ? 0.65 : 0.55) * t), w));
        p.setBrush(Qt::NoBrush);
        // The path is inset by half the pen width so the 1.5-point stroke stays inside the rect.
        p.drawPath(roundedPath(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), lift_->radius() - w / 2));
    }

private:
    const HoverLift* lift_;
};

} // namespace

HoverEffect::HoverEffect(QWidget* target, const QString& id, bool pointer, Motion* motion)
    : QObject(target), motion_(motion), id_(id), pointer_(pointer)
{
    // Reparented so the motion is deleted with the effect.
    motion_->setParent(this);
    connect(motion_, &Motion::changed, this, [this] { repaint(); });
    target->setAttribute(Qt::WA_Hover);
    target->installEventFilter(this);
}

double HoverEffect::progress() const
{
    return motion_->value();
}

QWidget* HoverEffect::target() const
{
    return static_cast<QWidget*>(parent());
}

void HoverEffect::setHovered(bool hovered, bool animated)
{
    // The cursor and the signal change only when the flag does, but the motion is retargeted every
    // time, so a call with animated false can snap an animation in flight to its end.
    if (hovered != hovered_) {
        hovered_ = hovered;
        if (pointer_) {
            if (hovered)
                target()->setCursor(Qt::PointingHandCursor);
            else
                target()->unsetCursor();
        }
        Q_EMIT hoveredChanged(hovered);
    }
    if (animated)
        motion_->setTarget(hovered ? 1 : 0);
    else
        motion_->jump(hovered ? 1 : 0);
}

bool HoverEffect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        // A disabled target never enters the hovered state, and being disabled while hovered
        // clears it.
        if (event->type() == QEvent::Enter && target()->isEnabled())
            setHovered(true);
        else if (event->type() == QEvent::Leave ||
                 (event->type() == QEvent::EnabledChange && !target()->isEnabled()))
            setHovered(false);
    }
    return false;
}

HoverRegion* HoverRegion::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Only direct children count, so a region belongs to the widget it was attached to; the
        // climb stops at the window.
        if (auto* region = w->findChild<HoverRegion*>(QString(), Qt::FindDirectChildrenOnly))
            return region;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

HoverLift::HoverLift(QWidget* target, const QString& id, qreal radius, bool pointer)
    : HoverRegion(target, id, pointer, new Motion(Motions::hover(), 0, nullptr)), radius_(radius)
{
    overlay_ = new LiftOverlay(target, this);
    shadow_ = new Underlay(
        target,
        [this] {
            // Reach 9: the largest blur, 4 at full progress, times 1.5, plus 3.
            const qreal reach = 4 * 1.5 + 3;
            return QRectF(this->target()->rect()).adjusted(-reach, -reach, reach, reach);
        },
        [this](QPainter& p) {
            const qreal t = progress();
            if (t <= 0)
                return;
            const bool dark = Ink::dark();
            // At full progress in the dark palette this is black at alpha 0.35 with blur 4, one
            // point down; the blur moves in steps of 0.5.
            ShadowSpec s{clampedAlpha(dark ? QColor(Qt::black) : Theme::green(), (dark ? 0.35 : 0.1) * t),
                         stepped(4 * t, 0.5), QPointF(0, t)};
            Shadow::paintRounded(p, QRectF(this->target()->rect()), radius_, s);
        });
}

HoverLift::~HoverLift()
{
    // QPointer makes these null if the target has already destroyed its children, so nothing is
    // deleted twice.
    delete shadow_;
    delete overlay_;
}

void HoverLift::repaint()
{
    overlay_->update();
    shadow_->changed();
}

HoverRow::HoverRow(QWidget* target, const QString& id, qreal radius, bool pointer)
    : HoverRegion(target, id, pointer, new Motion(Motions::hover(), 0, nullptr)), radius_(radius)
{
    // The highlight is painted by the target as underlay host, so repaint only needs the target
    // updated.
    Underlay::makeHost(target, [this](QPainter& p) {
        const qreal t = progress();
        if (t <= 0)
            return;
        const bool dark = Ink::dark();
        const qreal level = dark ? 0.56 : 0.5;
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(
            roundedPath(QRectF(this->target()->rect()), radius_),
            QColor::fromRgbF(float(level), float(level), float(level), float((dark ? 0.16 : 0.08) * t)));
    });
}

void HoverRow::repaint()
{
    target()->update();
}

HoverGlow::HoverGlow(QWidget* target, const QString& id, bool strong, qreal radius)
    : HoverEffect(target, id, true, new Motion(Motions::hoverSpring(), 0, nullptr)), strong_(strong),
      radius_(radius)
{
    glow_ = new Underlay(
        target,
        [this] {
            // Strong: 22 × 1.6 + 6 = 41.2 points of room on each side.
            const qreal reach = (strong_ ? 22 : 10) * 1.6 + 6;
            return QRectF(this->target()->rect()).adjusted(-reach, -reach, reach, reach);
        },
        [this](QPainter& p) {
            // Progress is clamped to 0..1.2; above 1 the blur and drop keep growing while the
            // alpha holds at its t = 1 value. Strong at t = 1: alpha 0.6, blur 22, four points
            // down.
            const qreal t = std::clamp(progress(), 0.0, 1.2);
            if (t <= 0.001)
                return;
            const QRectF r(this->target()->rect());
            ShadowSpec s{clampedAlpha(Theme::green2(), (strong_ ? 0.6 : 0.35) * std::min(t, 1.0)),
                         stepped(lerp(0, strong_ ? 22 : 10, t), 1), QPointF(0, 4 * t)};
            Shadow::paintRounded(p, r, radius_ < 0 ? r.height() / 2 : radius_, s);
        });
}

HoverGlow::~HoverGlow()
{
    delete glow_;
}

void HoverGlow::repaint()
{
    glow_->changed();
}

HoverLift* hoverLift(QWidget* target, const QString& id, qreal radius, bool pointer)
{
    return new HoverLift(target, id, radius, pointer);
}

HoverRow* hoverRow(QWidget* target, const QString& id, qreal radius, bool pointer)
{
    return new HoverRow(target, id, radius, pointer);
}

HoverGlow* hoverGlow(QWidget* target, const QString& id, bool strong)
{
    return new HoverGlow(target, id, strong);
}

namespace Hover {

bool isHovered(const QWidget* widget)
{
    const HoverRegion* region = HoverRegion::of(widget);
    return region && region->hovered();
}

} // namespace Hover
