/*
 * A divider one pixel thick in the chosen orientation, transparent to the mouse, filled with the
 * tone's colour at each paint.
 */
#include "kit/views/hairline.h"

#include <QPainter>

Hairline::Hairline(const Tone& tone, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), tone_(tone)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), tone_.now());
}
