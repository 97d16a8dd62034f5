/*
 * Shows a screen's title alone: one bold, wrapping label at the top of a margin-free column, with
 * a stretch below holding it at the top.
 */
#include "kit/views/title_screen.h"

#include "kit/views/text_label.h"

#include <QVBoxLayout>

TitleScreen::TitleScreen(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    TextStyle style{22, QFont::Bold, Tone::primaryText()};
    style.wrap = true;
    title_ = new TextLabel(title, style);
    column->addWidget(title_);
    column->addStretch(1);
}
