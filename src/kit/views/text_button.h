#pragma once

#include "kit/views/press_style.h"
#include "kit/views/text_label.h"

class QHBoxLayout;
class SymbolLabel;

// A button whose label is a row of kit texts and symbols at their ideal size, with padding, on no
// background or on a glass capsule. It has the kit's press feedback; clicked() is its action.
class TextButton : public PlainButton {
    Q_OBJECT
public:
    // glassRadius 0: no surface behind the label.
    explicit TextButton(int padX, int padY, qreal glassRadius = 0, qreal glassTint = 0,
                        QWidget* parent = nullptr);

    TextLabel* addText(const QString& text, const TextStyle& style);
    SymbolLabel* addSymbol(const QString& name, qreal size, const Tone& tone);
    void setSpacing(int spacing);
    // The tooltip, shown as plain text; empty: none.
    void setHelp(const QString& help);

private:
    QHBoxLayout* row_;
};
