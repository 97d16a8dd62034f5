#pragma once

#include "kit/views/card.h"

class QVBoxLayout;
class Ring;
class TextLabel;

// The card each health tab opens with: a ring with a figure and a caption centred in it, and a
// column of texts standing centred beside it.
class RingCard : public Card {
    Q_OBJECT
public:
    explicit RingCard(qreal figureSize, QWidget* parent = nullptr);

    Ring* ring() const { return ring_; }
    TextLabel* figure() const { return figure_; }
    TextLabel* caption() const { return caption_; }
    // Adds a widget to the column beside the ring, below those added before.
    void addText(QWidget* widget, Qt::Alignment alignment = {});

private:
    Ring* ring_;
    TextLabel* figure_;
    TextLabel* caption_;
    QVBoxLayout* texts_;
};
