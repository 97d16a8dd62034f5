#pragma once

#include "kit/views/card.h"

class TextLabel;

// The card that stands where a reading will be shown while it is made: a spinner beside the title
// ("Đang đọc…"), and a line under them when one is given.
class ReadingCard : public Card {
    Q_OBJECT
public:
    explicit ReadingCard(const QString& title, const QString& text = QString(), QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return title_; }
    TextLabel* textLabel() const { return text_; }

private:
    TextLabel* title_;
    TextLabel* text_;
};
