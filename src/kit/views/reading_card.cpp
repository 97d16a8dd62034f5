/*
 * Builds the placeholder card: a row of a 14-point spinner and the title, which takes the rest of
 * the width, then a wrapped muted line indented 24 (spinner 14 plus spacing 10).
 */
#include "kit/views/reading_card.h"

#include "kit/views/layout_parts.h"
#include "kit/views/spinner.h"

#include <QHBoxLayout>

ReadingCard::ReadingCard(const QString& title, const QString& text, QWidget* parent) : Card(18, parent)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(new Spinner(14), 0, Qt::AlignVCenter);
    title_ = new TextLabel(title, 13, QFont::Normal, Tone::mutedText());
    line->addWidget(title_, 1, Qt::AlignVCenter);
    addLayout(line);
    text_ = wrapped(text, 12.5, QFont::Normal, Tone::mutedText());
    text_->setContentsMargins(24, 6, 0, 0); // under the title, past the spinner
    // An empty text hides the line, so no blank gap follows the title.
    text_->setVisible(!text.isEmpty());
    addWidget(text_);
}
