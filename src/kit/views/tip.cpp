/*
 * Builds an advice card on a glass frame: an icon tile, then a column with a wrapping title over a
 * fainter wrapping text, then a row that receives the caller's buttons later. The constructor
 * builds every layout once. addButton and setTexts only touch the button row and the two labels it
 * keeps pointers to. TipIcon paints its own tile and symbol and lets mouse events pass through to
 * the card.
 */
#include "kit/views/tip.h"

#include "kit/theme.h"
#include "kit/views/symbol_image.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

Tip::Tip(const QString& icon, const QString& title, const QString& text, QWidget* parent)
    : GlassFrame(22, 0.55, parent)
{
    // Expanding horizontally, so the card takes the width it is given; its height follows the
    // wrapping labels.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    TextStyle heading{13.5, QFont::DemiBold, Tone::primaryText()};
    heading.wrap = true;
    title_ = new TextLabel(title, heading, this);
    // The body uses the title's tone faded by 0.6, so the two read as heading and text.
    TextStyle body{13.5, QFont::Normal, Tone::primaryText().faded(0.6)};
    body.wrap = true;
    text_ = new TextLabel(text, body, this);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(title_);
    words->addWidget(text_);

    // Kept as a member so addButton can append to it after construction; it is added last to the
    // line.
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(18, 16, 18, 16);
    line->setSpacing(14);
    line->addWidget(new TipIcon(icon, this), 0, Qt::AlignVCenter);
    // Stretch 1 gives the text column all spare width, which pushes the buttons to the end.
    line->addLayout(words, 1);
    // A layout adds no spacing beside a spacer, so it carries both gaps itself.
    line->addSpacerItem(new QSpacerItem(8 + 2 * 14, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    line->addLayout(buttons_);
}

void Tip::addButton(QWidget* button)
{
    buttons_->addWidget(button, 0, Qt::AlignVCenter);
}

void Tip::setTexts(const QString& title, const QString& text)
{
    title_->setText(title);
    text_->setText(text);
}

TipIcon::TipIcon(const QString& icon, QWidget* parent) : QWidget(parent), icon_(icon)
{
    setFixedSize(38, 38);
    // Clicks and hovers over the tile go to the card beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TipIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The grey level is the same for red, green and blue: 0.34 when the dark theme is on, 0.2
    // otherwise.
    const qreal w = Ink::dark() ? 0.34 : 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(float(w), float(w), float(w)));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    // A 17×17 symbol inset 10.5 on each side: 10.5 + 17 + 10.5 = 38, so it sits centred in the
    // fixed tile.
    SymbolImage::paint(p, QRectF(10.5, 10.5, 17, 17), icon_, Qt::white);
}
