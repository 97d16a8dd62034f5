#pragma once

#include "kit/views/shadow.h"

#include <QWidget>

class QPainter;
class Underlay;

// The frosted surface under every card, tile and capsule: a translucent material with a tint
// layer, a 1-point border whose light fades from top to bottom, and a soft drop shadow.
namespace Glass {

// Fill and border.
void paint(QPainter& p, const QRectF& rect, qreal radius, qreal tint);
ShadowSpec shadow(bool dark);
void paintShadow(QPainter& p, const QRectF& rect, qreal radius);

} // namespace Glass

// A container on a glass surface; it hosts the underlays of what is inside it.
class GlassFrame : public QWidget {
    Q_OBJECT
public:
    GlassFrame(qreal radius, qreal tint, QWidget* parent = nullptr);

    qreal radius() const { return radius_; }
    qreal tint() const { return tint_; }
    void setRadius(qreal radius);
    void setTint(qreal tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    qreal tint_;
    Underlay* shadow_;
};
