/*
 * Builds a fixed-size button whose content row sits either directly in the button or inside a
 * glass frame that ignores the mouse, so clicks still reach the button. addText and addSymbol
 * append to that row. The first text added also names the button for accessibility, unless a name
 * was already set.
 */
#include "kit/views/text_button.h"

#include "kit/views/glass.h"
#include "kit/views/kit_text.h"
#include "kit/views/symbol_label.h"

#include <QHBoxLayout>

TextButton::TextButton(int padX, int padY, qreal glassRadius, qreal glassTint, QWidget* parent)
    : PlainButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* face = this;
    // A radius of 0 or less keeps the row on the button itself, with no surface behind it.
    if (glassRadius > 0) {
        face = new GlassFrame(glassRadius, glassTint, this);
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        outer->addWidget(face);
    }
    row_ = new QHBoxLayout;
    row_->setContentsMargins(padX, padY, padX, padY);
    row_->setSpacing(5);
    // Without glass, the row nests in the outer layout. With glass, the row becomes the glass's
    // own layout, so the glass wraps the padded content.
    if (face == this)
        outer->addLayout(row_);
    else
        face->setLayout(row_);
}

TextLabel* TextButton::addText(const QString& text, const TextStyle& style)
{
    auto* label = new TextLabel(text, style);
    // Labels pass presses through to the button. SymbolLabel already does this in its own
    // constructor.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->addWidget(label, 0, Qt::AlignVCenter);
    // Only the first text names the button; later texts leave that name as it is.
    if (accessibleName().isEmpty())
        setAccessibleName(KitText::oneLine(text));
    return label;
}

SymbolLabel* TextButton::addSymbol(const QString& name, qreal size, const Tone& tone)
{
    auto* symbol = new SymbolLabel(name, size, tone);
    row_->addWidget(symbol, 0, Qt::AlignVCenter);
    return symbol;
}

void TextButton::setSpacing(int spacing)
{
    row_->setSpacing(spacing);
}

void TextButton::setHelp(const QString& help)
{
    KitText::setPlainToolTip(this, help);
}
