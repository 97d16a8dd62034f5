/*
 * Builds a card with a ring on the left, whose centre widget holds a figure above a caption, and a
 * column of texts on the right. addText places each widget between the column's two stretches, so
 * the texts stay vertically centred.
 */
#include "health/views/ring_card.h"

#include "kit/tone.h"
#include "kit/views/layout_parts.h"
#include "kit/views/ring.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RingCard::RingCard(qreal figureSize, QWidget* parent) : Card(18, parent)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(18);
    auto* centre = new QWidget;
    auto* centreColumn = column(centre, 2);
    figure_ = new TextLabel(QString(), TextStyle{figureSize, QFont::Bold, Tone::primaryText()});
    centreColumn->addWidget(figure_, 0, Qt::AlignHCenter);
    caption_ = new TextLabel(QString(), 11, QFont::Normal, Tone::mutedText());
    centreColumn->addWidget(caption_, 0, Qt::AlignHCenter);
    ring_ = new Ring(0, Tone::signal(Level::ok), centre);
    line->addWidget(ring_, 0, Qt::AlignVCenter);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(6);
    // The stretches above and below keep the texts centred beside the ring.
    texts_->addStretch(1);
    texts_->addStretch(1);
    line->addLayout(texts_, 1);
    addLayout(line);
}

void RingCard::addText(QWidget* widget, Qt::Alignment alignment)
{
    // Inserting at count() - 1 puts the widget just above the bottom stretch, after earlier texts.
    // With only the two stretches, count is 2 and the first text goes to index 1. The next text
    // then goes to index 2, below it.
    texts_->insertWidget(texts_->count() - 1, widget, 0, alignment);
}
