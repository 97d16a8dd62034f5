/*
 * Keeps one Entry per row (an optional divider, the row widget, its label and value) in step with
 * a vertical layout. makeRow appends to both. setItems reuses text rows in place and rebuilds from
 * the first row that holds another widget. removeLast deletes from the end, so entries and layout
 * stay in the same order.
 */
#include "kit/views/rows.h"

#include "kit/tone.h"
#include "kit/views/hairline.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/term_label.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Every text value is right-aligned, wrapping, 13.5-point primary text.
TextLabel* valueText(const QString& text)
{
    TextStyle style{13.5, QFont::Normal, Tone::primaryText()};
    style.wrap = true;
    style.align = Qt::AlignRight;
    return new TextLabel(text, style);
}

} // namespace

Rows::Rows(QWidget* parent) : QWidget(parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

Rows::Rows(const QList<Item>& items, QWidget* parent) : Rows(parent)
{
    setItems(items);
}

Rows::Entry Rows::makeRow(const QString& label, QWidget* value)
{
    Entry e{};
    // Only rows after the first get a divider, so n rows carry n - 1 dividers.
    if (!rows_.isEmpty()) {
        e.divider = new Hairline(Tone::divider(), Qt::Horizontal, this);
        column_->addWidget(e.divider);
    }
    e.row = new QWidget(this);
    // Plain value widgets take the row's type and colour by default.
    e.row->setFont(KitText::font(13.5));
    QPalette palette = e.row->palette();
    palette.setColor(QPalette::WindowText, Tone::primaryText().now());
    e.row->setPalette(palette);

    e.label = new TermLabel(label, std::nullopt, 13.5, QFont::Normal, Tone::secondaryText(), e.row);
    e.value = value;
    auto* line = new QHBoxLayout(e.row);
    // padY_ is read here, so a later setRowPadding changes only rows made after it.
    line->setContentsMargins(4, padY_, 4, padY_);
    line->setSpacing(12);
    line->addWidget(e.label, 0, Qt::AlignTop);
    // A layout adds no spacing beside a spacer, so it carries both gaps itself.
    line->addSpacerItem(new QSpacerItem(8 + 2 * 12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    line->addWidget(value, 0, Qt::AlignTop | Qt::AlignRight);
    hoverRow(e.row, QString(), 9, false);
    column_->addWidget(e.row);
    return e;
}

void Rows::setItems(const QList<Item>& items)
{
    while (rows_.size() > items.size())
        removeLast();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < rows_.size()) {
            rows_[i].label->setTerm(items[i].label);
            // Only TextLabel values take new text. A row from addRow cannot, so it and every row
            // after it are removed and rebuilt: with 3 rows and row 1 a widget, row 0 is updated
            // and rows 1 and 2 are made again.
            if (auto* text = qobject_cast<TextLabel*>(rows_[i].value)) {
                text->setText(items[i].value);
                continue;
            }
            // A widget value turned into text: replace the row from here on.
            while (rows_.size() > i)
                removeLast();
        }
        rows_.append(makeRow(items[i].label, valueText(items[i].value)));
    }
}

int Rows::addRow(const QString& label, QWidget* value)
{
    rows_.append(makeRow(label, value));
    return int(rows_.size()) - 1;
}

void Rows::removeLast()
{
    // The label and value are children of the row, so deleting the row deletes them too.
    const Entry e = rows_.takeLast();
    delete e.divider;
    delete e.row;
}

QWidget* Rows::rowAt(int index) const
{
    // An index out of range yields a value-initialised Entry, so these getters return null.
    return rows_.value(index).row;
}
TermLabel* Rows::labelAt(int index) const
{
    return rows_.value(index).label;
}
QWidget* Rows::valueAt(int index) const
{
    return rows_.value(index).value;
}

int Rows::dividerCount() const
{
    int n = 0;
    for (const Entry& e : rows_)
        n += e.divider ? 1 : 0;
    return n;
}
