/*
 * A fixed square widget that paints its stored icon across its whole area and repaints on each
 * setIcon.
 */
#include "tools/views/icon_box.h"

#include <QPainter>

IconBox::IconBox(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void IconBox::setIcon(const QIcon& icon)
{
    icon_ = icon;
    update();
}

void IconBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    icon_.paint(&p, rect());
}
