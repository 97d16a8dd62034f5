/*
 * Lays out one status row from left to right: an accent symbol, the title, a fixed gap, a severity
 * symbol and the right-aligned value. The title exists twice, as a TermLabel with its glossary
 * hint and as a wrapping plain label, and setTitle shows only the one that suits whether the
 * glossary knows the title. setValue colours the value by level and swaps the severity mark,
 * hiding it when no level is given.
 */
#include "kit/views/status_row.h"

#include "kit/terms.h"
#include "kit/tone.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/symbol_label.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>

namespace {

struct LevelMark {
    const char* symbol;
    QColor color;
};

// Each level picks its symbol. Level::bad breaks out of the switch to the shared return below, so
// the function returns on every path.
LevelMark levelMark(Level lv)
{
    switch (lv) {
    case Level::ok:
        return {"checkmark.circle.fill", Theme::signal(lv)};
    case Level::warn:
        return {"exclamationmark.triangle.fill", Theme::signal(lv)};
    case Level::bad:
        break;
    }
    return {"xmark.octagon.fill", Theme::signal(lv)};
}

} // namespace

StatusRow::StatusRow(const QString& icon, const QString& title, const QString& value, std::optional<Level> lv,
                     const QString& help, QWidget* parent)
    : QWidget(parent)
{
    auto* symbol = new SymbolLabel(icon, 13, Tone::accent(), this);
    symbol->setFrameWidth(20);

    // Passing std::nullopt leaves the hint to the glossary lookup inside TermLabel.
    term_ = new TermLabel(title, std::nullopt, 13, QFont::Normal, Tone::primaryText(), this);
    TextStyle plain{13, QFont::Normal, Tone::primaryText()};
    plain.wrap = true;
    plainTitle_ = new TextLabel(title, plain, this);

    // The symbol starts empty; setValue fills it in, or hides it, once the level is known.
    levelSymbol_ = new SymbolLabel(QString(), 12, Tone(), this);
    TextStyle valueStyle{13, QFont::DemiBold, Tone::mutedText()};
    valueStyle.wrap = true;
    valueStyle.align = Qt::AlignRight;
    value_ = new TextLabel(value, valueStyle, this);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 6, 6, 6);
    line->setSpacing(10);
    line->addWidget(symbol, 0, Qt::AlignVCenter);
    line->addWidget(term_, 1, Qt::AlignVCenter);
    line->addWidget(plainTitle_, 1, Qt::AlignVCenter);
    // A layout adds no spacing beside a spacer, so it carries both gaps itself.
    line->addSpacerItem(new QSpacerItem(8 + 2 * 10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    line->addWidget(levelSymbol_, 0, Qt::AlignVCenter);
    line->addWidget(value_, 0, Qt::AlignVCenter);

    hoverRow(this, QString(), 8, false);
    // The setters run after the layout is built, so the constructor and later refreshes take the
    // same path.
    setTitle(title);
    setValue(value, lv);
    setHelp(help);
}

bool StatusRow::titleHasHint() const
{
    // isVisibleTo(this) reads the flag that setTitle set even while the row itself is hidden, when
    // isVisible would report false.
    return term_->isVisibleTo(this);
}

void StatusRow::setTitle(const QString& title)
{
    // Both title widgets receive the text, so either one can be shown later; exactly one is made
    // visible.
    const bool hinted = Terms::hint(title).has_value();
    term_->setTerm(title);
    plainTitle_->setText(title);
    term_->setVisible(hinted);
    plainTitle_->setVisible(!hinted);
}

void StatusRow::setValue(const QString& value, std::optional<Level> lv)
{
    value_->setText(value);
    // With no level the value falls back to muted text, and the severity symbol is hidden.
    value_->setTone(lv ? Tone::level(*lv) : Tone::mutedText());
    levelSymbol_->setVisible(lv.has_value());
    if (lv) {
        const LevelMark mark = levelMark(*lv);
        levelSymbol_->setSymbol(QString::fromLatin1(mark.symbol));
        levelSymbol_->setTone(mark.color);
    }
}

void StatusRow::setHelp(const QString& help)
{
    KitText::setPlainToolTip(this, help);
}
