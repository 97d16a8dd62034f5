/*
 * Stacks a secondary-tone line over a 28-point bold title, with 20 pixels below them. The header
 * keeps a fixed height until wrap turns one label to wrapping and the header to height-for-width.
 */
#include "kit/views/page_header.h"

#include "kit/views/text_label.h"

#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& sub, QWidget* parent) : QWidget(parent)
{
    sub_ = new TextLabel(sub, TextStyle{12.5, QFont::Medium, Tone::secondaryText()}, this);
    TextStyle big{28, QFont::Bold, Tone::primaryText(), -0.6};
    big.minScale = 0.7;
    title_ = new TextLabel(title, big, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(4);
    column->addWidget(sub_);
    column->addWidget(title_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PageHeader::wrap(TextLabel* label)
{
    TextStyle style = label->style();
    style.wrap = true;
    label->setStyle(style);
    // The header's own policy changes too, from a fixed height to height-for-width, so the extra
    // lines of the wrapped label get room.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PageHeader::setTexts(const QString& title, const QString& sub)
{
    title_->setText(title);
    sub_->setText(sub);
}
