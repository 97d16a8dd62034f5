/*
 * Pads a glass frame with an outer column that holds the content column and then a stretch. The
 * stretch pushes content to the top. addFilling moves the stretch factor onto the content column
 * so one widget grows into the spare height.
 */
#include "kit/views/card.h"

#include <QVBoxLayout>

Card::Card(int padding, QWidget* parent) : GlassFrame(22, 0.55, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(padding, padding, padding, padding);
    outer_->setSpacing(0);
    outer_->addLayout(column_);
    outer_->addStretch(1); // content stays at the top when the card is taller
}

void Card::addFilling(QWidget* widget)
{
    // Item 0 is the content column and item 1 is the trailing stretch. Swapping their factors
    // gives all spare height to the content.
    outer_->setStretch(0, 1);
    outer_->setStretch(1, 0);
    column_->addWidget(widget, 1);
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
    // The bottom margin is the title's 10 of space below.
    setContentsMargins(0, 0, 0, 10);
}
