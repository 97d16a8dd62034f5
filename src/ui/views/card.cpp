/*
 * Builds a card as a GlassFrame with an inner column nested in a padded outer column. The add
 * methods put content only into the inner column, and the outer column's trailing stretch keeps
 * that content at the top. CardTitle is a muted 13-point demibold label with 10 of space below it.
 */
#include "ui/views/card.h"

#include <QVBoxLayout>

Card::Card(int padding, QWidget* parent) : GlassFrame(22, 0.55, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The inner column has no margins or spacing of its own, so callers add any gaps with
    // addSpacing.
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->setSpacing(0);
    outer->addLayout(column_);
    outer->addStretch(1); // content stays at the top when the card is taller
}

void Card::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    column_->addWidget(widget, stretch, alignment);
}

void Card::addLayout(QLayout* layout, int stretch)
{
    column_->addLayout(layout, stretch);
}

void Card::addSpacing(int size)
{
    column_->addSpacing(size);
}

CardTitle::CardTitle(const QString& text, QWidget* parent)
    : TextLabel(text, TextStyle{13, QFont::DemiBold, Tone::mutedText()}, parent)
{
    setContentsMargins(0, 0, 0, 10);
}
