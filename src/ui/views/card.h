#pragma once

#include "ui/views/glass.h"
#include "ui/views/text_label.h"

class QLayout;
class QVBoxLayout;

// The glass card every screen is built from: content stacked at its top-leading corner, padded on
// all edges; it takes all the width and height it is offered.
class Card : public GlassFrame {
    Q_OBJECT
public:
    explicit Card(int padding, QWidget* parent = nullptr);

    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void addLayout(QLayout* layout, int stretch = 0);
    void addSpacing(int size);
    QVBoxLayout* content() const { return column_; }

private:
    QVBoxLayout* column_;
};

// The heading line inside a card, with its own space below.
class CardTitle : public TextLabel {
    Q_OBJECT
public:
    explicit CardTitle(const QString& text, QWidget* parent = nullptr);
};
