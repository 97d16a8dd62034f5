/*
 * Shows a small status that switches between a symbol label and a spinner in one fixed box.
 * setState shows the spinner only when there is no level and something is pending. Otherwise it
 * shows the symbol: a grey circle without a level, or the level's own symbol in that level's
 * signal tone.
 */
#include "usedmac/views/status_icon.h"

#include "kit/views/spinner.h"
#include "kit/views/symbol_label.h"

#include <QHBoxLayout>

namespace UsedMacTones {

Tone idle()
{
    return Tone::grey(0.6, 0.476);
}

} // namespace UsedMacTones

StatusIcon::StatusIcon(int frameWidth, QWidget* parent)
    : QWidget(parent), symbol_(new SymbolLabel(QStringLiteral("circle"), 14, UsedMacTones::idle())),
      spinner_(new Spinner(10))
{
    // The width comes from the caller and the height from the symbol's size hint, so both children
    // share one box.
    setFixedSize(frameWidth, symbol_->sizeHint().height());
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    symbol_->setFrameWidth(frameWidth);
    box->addWidget(symbol_, 0, Qt::AlignCenter);
    box->addWidget(spinner_, 0, Qt::AlignCenter);
    // The spinner starts hidden, so spinning() is false until setState asks for it.
    spinner_->hide();
}

void StatusIcon::setState(std::optional<Level> lv, bool pending)
{
    const bool spin = !lv && pending;
    spinner_->setVisible(spin);
    symbol_->setVisible(!spin);
    // Without a level the circle is set even while the spinner shows, so the circle is ready once
    // pending clears.
    if (!lv) {
        symbol_->setSymbol(QStringLiteral("circle"));
        symbol_->setTone(UsedMacTones::idle());
        return;
    }
    switch (*lv) {
    case Level::ok:
        symbol_->setSymbol(QStringLiteral("checkmark.circle.fill"));
        break;
    case Level::warn:
        symbol_->setSymbol(QStringLiteral("exclamationmark.triangle.fill"));
        break;
    case Level::bad:
        symbol_->setSymbol(QStringLiteral("xmark.octagon.fill"));
        break;
    }
    symbol_->setTone(Tone::signal(*lv));
}

bool StatusIcon::spinning() const
{
    // spinning() reads the spinner's hidden flag rather than keeping a flag of its own.
    return !spinner_->isHidden();
}

const QString& StatusIcon::symbol() const
{
    return symbol_->symbol();
}
