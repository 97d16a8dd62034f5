#pragma once

#include "ui/views/text_label.h"

#include <QVBoxLayout>
#include <QWidget>

// Small building blocks shared by the health screen's tabs.

// An empty text that wraps, for texts set at each refresh.
inline TextLabel* wrapped(qreal size, const Tone& tone, QFont::Weight weight = QFont::Normal,
                          Qt::Alignment align = Qt::AlignLeft)
{
    TextStyle s{size, weight, tone};
    s.wrap = true;
    s.align = align;
    return new TextLabel(QString(), s);
}

// A column without margins, for the blocks of a card.
inline QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* c = new QVBoxLayout(owner);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(spacing);
    return c;
}
