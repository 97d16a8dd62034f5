/*
 * Stacks the term above its explanation in a tight column. refresh keeps both labels in step with
 * term_ and hint_, and hides the explanation when neither the caller nor the glossary supplies
 * one.
 */
#include "kit/views/term_label.h"

#include "kit/terms.h"
#include "kit/views/text_label.h"

#include <QVBoxLayout>

#include <algorithm>

TermLabel::TermLabel(const QString& term, const std::optional<QString>& hint, qreal size,
                     QFont::Weight weight, const std::optional<Tone>& color, QWidget* parent)
    : QWidget(parent), term_(term), hint_(hint)
{
    TextStyle termStyle{size, weight, color.value_or(grey())};
    termStyle.wrap = true;
    termText_ = new TextLabel(term, termStyle, this);
    // The hint is four points smaller than the term but never below 11: size 13 gives 11, and size
    // 17 gives 13.
    TextStyle hintStyle{std::max<qreal>(size - 4, 11), QFont::Normal, grey().faded(0.85)};
    hintStyle.wrap = true;
    hintText_ = new TextLabel({}, hintStyle, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(termText_);
    column->addWidget(hintText_);
    refresh();
}

Tone TermLabel::grey()
{
    return Tone::mutedText();
}

void TermLabel::setTerm(const QString& term, const std::optional<QString>& hint)
{
    // An unchanged term and hint skip the refresh.
    if (term == term_ && hint == hint_)
        return;
    term_ = term;
    hint_ = hint;
    refresh();
}

std::optional<QString> TermLabel::shownHint() const
{
    // Any hint the caller gave, even an empty one, wins; only nullopt falls back to the glossary.
    return hint_ ? hint_ : Terms::hint(term_);
}

void TermLabel::refresh()
{
    termText_->setText(term_);
    const std::optional<QString> shown = shownHint();
    hintText_->setText(shown.value_or(QString()));
    // A hidden hint label takes no room in the column, so a term without a hint stands alone.
    hintText_->setVisible(shown.has_value());
}
