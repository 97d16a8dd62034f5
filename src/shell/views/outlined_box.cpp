#include "shell/views/outlined_box.h"

#include <QPainter>
#include <QPainterPath>

OutlinedBox::OutlinedBox(qreal radius, const Tone& fill, const Tone& border, QWidget* parent)
    : QWidget(parent), radius_(radius), fill_(fill), border_(border)
{
}

void OutlinedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = radius_ < 0 ? r.height() / 2 : radius_;
    p.setPen(QPen(border_.now(), 1));
    p.setBrush(fill_.now());
    p.drawRoundedRect(r, radius, radius);
}

FilledBackground::FilledBackground(const Tone& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void FilledBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fill_.now());
}
