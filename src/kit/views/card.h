#pragma once

#include "kit/views/glass.h"
#include "kit/views/text_label.h"

class QLayout;
class QVBoxLayout;

// The glass card every screen is built from: content stacked at its top-leading corner, padded on
// all edges; it takes all the width and height it is offered.
class Card : public GlassFrame {
    Q_OBJECT
public:
    explicit Card(int padding, QWidget* parent = nullptr);

    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    // A widget that takes all the card's spare height (a long list), instead of the content
    // staying at the top.
    void addFilling(QWidget* widget);
    void addLayout(QLayout* layout, int stretch = 0);
    void addSpacing(int size);
    QVBoxLayout* content() const { return column_; }

private:
    QVBoxLayout* column_;
    QVBoxLayout* outer_;
};

// The heading line inside a card, with its own space below.
class CardTitle : public TextLabel {
    Q_OBJECT
public:
    explicit CardTitle(const QString& text, QWidget* parent = nullptr);
};
