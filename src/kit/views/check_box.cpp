/*
 * Keeps an on/off state and paints it through the static paintGlyph, which list rows also call
 * with their own origin. The glyph is an 18-point rounded box at (5,5) inside a 28-point square:
 * green-filled when on, grey-outlined when off, with a tick or a dash on top.
 */
#include "kit/views/check_box.h"

#include "kit/theme.h"
#include "kit/views/symbol_image.h"

#include <QPainter>

CheckBox::CheckBox(bool on, QWidget* parent) : QWidget(parent), on_(on)
{
    setFixedSize(28, 28);
    // Clicks pass through to the row or button around it, which toggles the state.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CheckBox::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    update();
}

void CheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintGlyph(p, QPointF(0, 0), on_ ? Qt::Checked : Qt::Unchecked, isEnabled());
}

void CheckBox::paintGlyph(QPainter& p, const QPointF& origin, Qt::CheckState state, bool enabled)
{
    // A partial state fills the box green like a full one.
    const bool on = state != Qt::Unchecked;
    p.save();
    p.translate(origin);
    p.setRenderHint(QPainter::Antialiasing);
    // Multiplying keeps any opacity the caller's painter already has.
    p.setOpacity(p.opacity() * (enabled ? 1.0 : 0.45));
    const QRectF box(5, 5, 18, 18);
    p.setBrush(on ? QBrush(Theme::green()) : Qt::NoBrush);
    // The desktop's standard grey, at 0.45.
    p.setPen(QPen(on ? Theme::green() : QColor::fromRgbF(0.557f, 0.557f, 0.576f, 0.45f), 1.5));
    // Insetting by half the 1.5 pen keeps the outline within the 18-point box.
    p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 4.25, 4.25);
    if (state == Qt::Checked) {
        SymbolImage::paint(p, QRectF(8.75, 8.75, 10.5, 10.5), QStringLiteral("checkmark"), Qt::white);
    } else if (state == Qt::PartiallyChecked) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 14), QPointF(18.5, 14));
    }
    p.restore();
}
