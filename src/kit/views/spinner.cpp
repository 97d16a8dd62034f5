/*
 * Draws an arc turning over a fixed ring. A timer repaints about 30 times a second, but only
 * between show and hide. Each paint takes the arc's angle from the wall clock, so missed frames
 * never slow the turn.
 */
#include "kit/views/spinner.h"

#include "kit/tone.h"

#include <QDateTime>
#include <QPainter>
#include <QTimer>

Spinner::Spinner(int side, QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Integer division gives a 33 ms interval.
    timer_->setInterval(1000 / 30);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void Spinner::showEvent(QShowEvent*)
{
    timer_->start();
}
void Spinner::hideEvent(QHideEvent*)
{
    timer_->stop();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: side 14 gives 1.75; below side 12, the 1.5 floor applies.
    const qreal line = std::max<qreal>(1.5, width() / 8.0);
    // Inset by a full line width so the stroke stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(line, line, -line, -line);
    p.setPen(QPen(Tone::track().now(), line));
    p.drawEllipse(r);
    const int turn = int(QDateTime::currentMSecsSinceEpoch() % 1000); // one turn a second
    p.setPen(QPen(Tone::secondaryText().now(), line, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, and a negative start turns clockwise. Example: turn
    // 250 starts the 100° arc at six o'clock.
    p.drawArc(r, -turn * 360 * 16 / 1000, 100 * 16);
}
