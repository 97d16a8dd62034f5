#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;
class QWidget;

// What a kit piece paints past its own rectangle (a shadow, a glow, a tilted icon) is handed to the
// nearest ancestor that hosts underlays. The host paints it after its own background and before
// its children, so a widget's edges never clip it; while it moves, the host repaints the area.
//
// Hosts: the pastel background, glass surfaces, highlighted rows, the scroller's content, and any
// container made one with makeHost(). A piece with no host above it paints no underlay.
class Underlay : public QObject {
    Q_OBJECT
public:
    using Area = std::function<QRectF()>;           // the area it may cover, owner coordinates
    using Painter = std::function<void(QPainter&)>; // paints in owner coordinates

    // Lives as long as `owner` (a child object of it).
    Underlay(QWidget* owner, Area area, Painter paint);
    ~Underlay() override;

    // The owner's underlay has changed: repaint its area on the host.
    void changed();

    QWidget* owner() const;
    QWidget* host() const { return host_; }

    // A container that paints nothing itself; `backdrop` is painted first (a row highlight).
    static void makeHost(QWidget* widget, Painter backdrop = {});
    // A widget that paints itself and calls paintHosted() at the end of its paintEvent.
    static void makePaintingHost(QWidget* widget);
    static bool isHost(const QWidget* widget);
    static QWidget* hostOf(const QWidget* widget);
    static void paintHosted(QWidget* host, QPainter& p);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect areaOnHost() const;
    void sync();

    Area area_;
    Painter paint_;
    QPointer<QWidget> host_;
    QRect last_; // the area last reported to the host, in its coordinates
    friend class UnderlayHost;
};
