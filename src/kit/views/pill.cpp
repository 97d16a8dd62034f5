/*
 * A rounded badge with one line of text in the level's colours. Its size hint fits the whole text
 * plus padding. When it gets less width, paintEvent first shrinks the font, to no less than
 * minScale_ of its size, and then elides the rest. minimumSizeHint reports the width this allows,
 * or room for two ellipses when shrinking is off.
 */
#include "kit/views/pill.h"

#include "kit/views/kit_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPillPadX = 9, kPadY = 3;

} // namespace

Pill::Pill(const QString& text, Level lv, QWidget* parent) : QWidget(parent), text_(text), lv_(lv)
{
    setFont(KitText::font(11.5, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

void Pill::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void Pill::setLevel(Level lv)
{
    if (lv == lv_)
        return;
    lv_ = lv;
    update();
}

void Pill::setMinScale(qreal scale)
{
    // Out-of-range values are clamped: 0.3 becomes 0.5.
    minScale_ = std::clamp(scale, 0.5, 1.0);
    updateGeometry();
    update();
}

qreal Pill::textWidth() const
{
    // Measured on the single-line form, since that is the form that is drawn.
    return QFontMetricsF(font(), this).horizontalAdvance(KitText::oneLine(text_));
}

QSize Pill::sizeHint() const
{
    const QFontMetricsF fm(font(), this);
    return QSize(int(std::ceil(textWidth() + 2 * kPillPadX)), int(std::ceil(fm.height() + 2 * kPadY)));
}

QSize Pill::minimumSizeHint() const
{
    const QFontMetricsF fm(font(), this);
    const qreal cut = fm.horizontalAdvance(QStringLiteral("…")) * 2;
    // A 100-pixel text at minScale 0.8 gives 80 + 18 = 98 pixels, never more than the size hint.
    const qreal text = minScale_ < 1 ? textWidth() * minScale_ : cut;
    return QSize(std::min(int(std::ceil(text + 2 * kPillPadX)), sizeHint().width()), sizeHint().height());
}

void Pill::paintEvent(QPaintEvent*)
{
    const Theme theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(theme.pillBg(lv_));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QRectF textArea = r.adjusted(kPillPadX, kPadY, -kPillPadX, -kPadY);
    QFont f = font();
    const qreal natural = textWidth();
    // A 100-pixel text in an 80-pixel area with minScale 0.7 scales the font by 0.8. In a 60-pixel
    // area the scale stops at 0.7 and elision cuts the rest. A zero width is never divided by.
    if (natural > textArea.width() && natural > 0)
        f.setPointSizeF(f.pointSizeF() * std::max(minScale_, textArea.width() / natural));
    const QString shown =
        QFontMetricsF(f, this).elidedText(KitText::oneLine(text_), Qt::ElideRight, textArea.width());
    p.setFont(f);
    p.setPen(theme.color(lv_));
    p.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, shown);
}
