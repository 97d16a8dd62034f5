/*
 * Lets a widget paint past its own rectangle by handing that painting to an ancestor host. Each
 * Underlay is a child object of its owner and watches the owner's events. In sync() it tracks the
 * host above it and the rectangle it last claimed there, and asks the host to repaint both old and
 * new rectangles when they differ. A widget is a host when it has an UnderlayHost child object.
 * The host paints an optional backdrop, then walks its descendant widgets and paints every
 * Underlay whose area meets the clip.
 */
#include "kit/views/underlay.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

// The host side: attached to a host widget as a child object.
class UnderlayHost : public QObject {
    Q_OBJECT
public:
    UnderlayHost(QWidget* host, bool paintsItself, Underlay::Painter backdrop)
        : QObject(host), paintsItself_(paintsItself), backdrop_(std::move(backdrop))
    {
        // A painting host calls paintHosted() from its own paintEvent, so only a host that paints
        // nothing itself gets the filter.
        if (!paintsItself_)
            host->installEventFilter(this);
    }

    void setBackdrop(Underlay::Painter backdrop) { backdrop_ = std::move(backdrop); }

    void paint(QWidget* host, QPainter& p) const
    {
        if (backdrop_) {
            // Save and restore stop the backdrop's pen, brush and transform from leaking into the
            // underlays painted after it.
            p.save();
            backdrop_(p);
            p.restore();
        }
        // The clip limits the work; with no clipping set, the whole host rectangle counts.
        paintChildren(host, QPoint(), p,
                      p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : host->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            auto* host = static_cast<QWidget*>(watched);
            QPainter p(host);
            p.setClipRegion(static_cast<QPaintEvent*>(event)->region());
            paint(host, p);
        }
        // Returning false lets the host's own paint handling run after this painter has finished.
        return false;
    }

private:
    static void paintChildren(const QWidget* w, QPoint origin, QPainter& p, const QRect& clip)
    {
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            // Non-widgets, windows and hidden widgets are skipped, and a hidden widget's whole
            // subtree is skipped with it.
            if (!child || child->isWindow() || child->isHidden())
                continue;
            const QPoint at = origin + child->pos();
            for (Underlay* u : child->findChildren<Underlay*>(Qt::FindDirectChildrenOnly)) {
                const QRectF area = u->area_().translated(at);
                // `at` adds up each child's position from the host down, so areas are compared
                // with the clip in host coordinates.
                if (!area.toAlignedRect().intersects(clip))
                    continue;
                p.save();
                p.translate(at);
                u->paint_(p);
                p.restore();
            }
            // Hosts paint their own descendants; a scroll area clips its content to its viewport.
            if (!Underlay::isHost(child) && !qobject_cast<QAbstractScrollArea*>(child))
                paintChildren(child, at, p, clip);
        }
    }

    bool paintsItself_;
    Underlay::Painter backdrop_;
};

namespace {

UnderlayHost* hostObject(const QWidget* widget)
{
    // Only a direct child counts, so a widget is a host only if it was made one itself.
    return widget ? widget->findChild<UnderlayHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

Underlay::Underlay(QWidget* owner, Area area, Painter paint)
    : QObject(owner), area_(std::move(area)), paint_(std::move(paint))
{
    owner->installEventFilter(this);
    sync();
}

Underlay::~Underlay()
{
    // Queued, so a host that is itself going away simply drops it.
    if (host_ && !last_.isEmpty()) {
        const QRect stale = last_;
        // The host is the call's context: the call never runs once the host is gone.
        QWidget* const host = host_;
        QMetaObject::invokeMethod(
            host, [host, stale] { host->update(stale); }, Qt::QueuedConnection);
    }
}

QWidget* Underlay::owner() const
{
    return static_cast<QWidget*>(parent());
}

void Underlay::makeHost(QWidget* widget, Painter backdrop)
{
    // A second call on an existing host only swaps its backdrop; a new host object is parented to
    // the widget and lives as long as it.
    if (UnderlayHost* h = hostObject(widget)) {
        h->setBackdrop(std::move(backdrop));
        return;
    }
    new UnderlayHost(widget, false, std::move(backdrop));
}

void Underlay::makePaintingHost(QWidget* widget)
{
    // Calling this on an existing host keeps the backdrop it already has.
    if (!hostObject(widget))
        new UnderlayHost(widget, true, {});
}

bool Underlay::isHost(const QWidget* widget)
{
    return hostObject(widget) != nullptr;
}

QWidget* Underlay::hostOf(const QWidget* widget)
{
    // The search starts at the parent, so a host's own underlays go to the next host above it; it
    // stops at the window.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (isHost(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void Underlay::paintHosted(QWidget* host, QPainter& p)
{
    if (UnderlayHost* h = hostObject(host))
        h->paint(host, p);
}

QRect Underlay::areaOnHost() const
{
    // An owner that is not visible within the host claims no area, so sync() repaints only what it
    // last covered.
    if (!host_ || !owner()->isVisibleTo(host_))
        return {};
    const QRectF area = area_();
    if (area.isEmpty())
        return {};
    // The area is moved into host coordinates and widened by one pixel on each side, so
    // antialiased edges past the aligned rectangle are repainted too.
    return area.translated(owner()->mapTo(host_, QPoint())).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void Underlay::sync()
{
    QWidget* host = hostOf(owner());
    if (host != host_) {
        // On a host change, the old host repaints what it last showed, and last_ is cleared so the
        // new host is asked for the whole current area below.
        if (host_ && !last_.isEmpty())
            host_->update(last_);
        host_ = host;
        last_ = {};
    }
    const QRect now = areaOnHost();
    if (now == last_)
        return;
    if (host_) {
        // Both rectangles are repainted: the old one to erase, the new one to draw.
        host_->update(last_);
        host_->update(now);
    }
    last_ = now;
}

void Underlay::changed()
{
    sync();
    // sync() does nothing when the area is unchanged, so this repaints the current area either
    // way.
    if (host_ && !last_.isEmpty())
        host_->update(last_);
}

bool Underlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::Paint: // catches moves of the containers in between
            sync();
            break;
        default:
            break;
        }
    }
    // The event is never consumed; the owner handles it as usual.
    return false;
}

#include "underlay.moc"
