/*
 * A banner: a wrapping TextLabel in a padded horizontal row over a rounded rectangle filled with
 * the level's pill background. The level sets both the text tone and the fill, so setLevel updates
 * them together.
 */
#include "kit/views/notice.h"

#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QPainter>

Notice::Notice(const QString& text, Level lv, QWidget* parent) : QWidget(parent), lv_(lv)
{
    TextStyle style{12, QFont::Normal, Tone::level(lv)};
    style.wrap = true;
    label_ = new TextLabel(text, style, this);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 8, 12, 8);
    row_->setSpacing(10);
    row_->addWidget(label_, 1);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the layout give the wrapped text the height its width needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void Notice::setText(const QString& text)
{
    label_->setText(text);
}

void Notice::addButton(QWidget* button)
{
    // Buttons get stretch 0, so the label keeps the remaining width.
    row_->addWidget(button, 0, Qt::AlignVCenter);
}

void Notice::setLevel(Level lv)
{
    if (lv == lv_)
        return;
    lv_ = lv;
    label_->setTone(Tone::level(lv));
    update();
}

void Notice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::current().pillBg(lv_));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}
