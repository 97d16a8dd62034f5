#pragma once

#include "kit/views/card.h"
#include "kit/views/text_label.h"

#include <QVBoxLayout>
#include <QWidget>

// Small building blocks of the screens' cards.

// An empty text that wraps, for texts set at each refresh.
inline TextLabel* wrapped(qreal size, const Tone& tone, QFont::Weight weight = QFont::Normal,
                          Qt::Alignment align = Qt::AlignLeft)
{
    TextStyle s{size, weight, tone};
    s.wrap = true;
    s.align = align;
    return new TextLabel(QString(), s);
}

// A label with its text, wrapping.
inline TextLabel* wrapped(const QString& text, qreal size, QFont::Weight weight, const Tone& tone)
{
    TextStyle style{size, weight, tone};
    style.wrap = true;
    return new TextLabel(text, style);
}

// A label with its text, wrapping when asked.
inline TextLabel* textLabel(const QString& text, qreal size, QFont::Weight weight, const Tone& tone,
                            bool wrap = false)
{
    TextStyle style{size, weight, tone};
    style.wrap = wrap;
    return new TextLabel(text, style);
}

// A column without margins, for the blocks of a card.
inline QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* c = new QVBoxLayout(owner);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(spacing);
    return c;
}

// Lets a card's content take the height the card gets.
inline void fillHeight(Card* card)
{
    if (auto* outer = qobject_cast<QVBoxLayout*>(card->layout())) {
        outer->setStretch(0, 1);
        outer->setStretch(1, 0);
    }
}
