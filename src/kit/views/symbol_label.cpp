/*
 * Paints one symbol through SymbolImage, centred in the widget, and lets mouse events pass through
 * to whatever lies beneath. setSymbol and setTone repaint only on a real change. setFrameWidth
 * changes the size hint, so it asks for new geometry instead.
 */
#include "kit/views/symbol_label.h"

#include "kit/views/symbol_image.h"

#include <QPainter>

#include <cmath>

SymbolLabel::SymbolLabel(const QString& name, qreal size, const Tone& tone, QWidget* parent)
    : QWidget(parent), name_(name), size_(size), tone_(tone)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolLabel::setSymbol(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    update();
}

void SymbolLabel::setTone(const Tone& tone)
{
    if (tone == tone_)
        return;
    tone_ = tone;
    update();
}

void SymbolLabel::setFrameWidth(int width)
{
    frameWidth_ = width;
    updateGeometry();
}

QSize SymbolLabel::sizeHint() const
{
    const int side = int(std::ceil(size_));
    // The width is the larger of the symbol and the frame: size 13 with frame 20 gives 20×13.
    return QSize(std::max(side, frameWidth_), side);
}

void SymbolLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF box(QPointF(rect().center()) - QPointF(size_ / 2, size_ / 2) + QPointF(0.5, 0.5),
                     QSizeF(size_, size_));
    // The tone is read at paint time, so each repaint uses its current colour.
    SymbolImage::paint(p, box, name_, tone_.now());
}
