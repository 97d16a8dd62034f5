/*
 * Lays out labelled values in one or two columns, with 1-pixel dividers between rows. DetailRow
 * places its label, an info icon and a right-aligned value by hand and reports its natural width.
 * SSDDetailGrid reuses rows by position, and lays out again only when some row reports a change.
 * One placement() routine decides the row rectangles, the dividers and the height, and serves
 * layout, heightForWidth and painting. The second column is used only when each half can hold the
 * widest row.
 */
#include "kit/views/ssd_detail_grid.h"

#include "kit/tone.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"
#include "kit/views/symbol_label.h"
#include "kit/views/text_label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInsetX = 6, kInsetY = 7, kSpacing = 6, kMinGap = 8;
constexpr qreal kIconSize = 10;

TextStyle labelStyle()
{
    return TextStyle{13, QFont::Normal, Tone::secondaryText()};
}

TextStyle valueStyle(const std::optional<Level>& level)
{
    TextStyle s{13, QFont::Normal, level ? Tone::level(*level) : Tone::primaryText()};
    s.align = Qt::AlignRight;
    s.elide = Qt::ElideMiddle;
    return s;
}

int textWidth(const TextLabel* label)
{
    // Rounded up, so a row's rectangle never clips a partial pixel of text.
    return int(std::ceil(QFontMetricsF(label->font(), label).horizontalAdvance(label->text())));
}

} // namespace

DetailRow::DetailRow(const DetailItem& item, QWidget* parent) : QWidget(parent)
{
    label_ = new TextLabel(item.label, labelStyle(), this);
    icon_ = new SymbolLabel(QStringLiteral("info.circle"), kIconSize, Tone::mutedText().faded(0.7), this);
    value_ = new TextLabel(item.value, valueStyle(item.level), this);
    level_ = item.level;
    help_ = item.help;
    KitText::setPlainToolTip(this, item.help);
    hoverRow(this, QString(), 9, false);
}

bool DetailRow::setItem(const DetailItem& item)
{
    // An unchanged item returns false, which lets the grid skip its layout pass.
    if (item.label == label_->text() && item.value == value_->text() && item.level == level_ &&
        item.help == help_)
        return false;
    label_->setText(item.label);
    value_->setText(item.value);
    value_->setTone(item.level ? Tone::level(*item.level) : Tone::primaryText());
    level_ = item.level;
    // The tooltip is set again only when the help text really changed.
    if (item.help != help_)
        KitText::setPlainToolTip(this, item.help);
    help_ = item.help;
    place();
    return true;
}

int DetailRow::naturalWidth() const
{
    // Example: label 60 and value 80 give 6 + 60 + 6 + 10 + 6 + 8 + 80 + 6 = 182.
    return kInsetX + textWidth(label_) + kSpacing + int(std::ceil(kIconSize)) + kSpacing + kMinGap +
           textWidth(value_) + kInsetX;
}

QSize DetailRow::sizeHint() const
{
    return QSize(naturalWidth(), value_->sizeHint().height() + 2 * kInsetY);
}

void DetailRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void DetailRow::place()
{
    const int lineH = value_->sizeHint().height();
    const int y = (height() - lineH) / 2;
    const int icon = int(std::ceil(kIconSize));
    const int inner = width() - 2 * kInsetX;
    // The label keeps its own width (it is ours and short); the value takes what is left and
    // loses characters in its middle when that is not enough.
    const int labelW = std::min(textWidth(label_), std::max(0, inner - icon - kSpacing));
    label_->setGeometry(kInsetX, y, labelW, lineH);
    icon_->setGeometry(kInsetX + labelW + kSpacing, (height() - icon) / 2, icon, icon);
    const int valueLeft = kInsetX + labelW + kSpacing + icon + kSpacing + kMinGap;
    // Example: width 150 and label 60 put the value's left edge at 96, leaving 48 pixels; an
    // 80-pixel value is elided in its middle.
    const int valueW = std::max(0, std::min(textWidth(value_), width() - kInsetX - valueLeft));
    value_->setGeometry(width() - kInsetX - valueW, y, valueW, lineH);
}

SSDDetailGrid::SSDDetailGrid(int columns, QWidget* parent) : QWidget(parent), columns_(columns == 2 ? 2 : 1)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SSDDetailGrid::firstColumnCount(int n, int columns)
{
    // The first column takes the odd row: 5 rows split as 3 and 2.
    return columns == 2 ? (n + 1) / 2 : n;
}

void SSDDetailGrid::setRows(const QList<DetailItem>& rows)
{
    // Rows that show the same item again change nothing, so a model's frequent reports cost no
    // layout pass.
    bool changed = false;
    while (rows_.size() > rows.size()) {
        delete rows_.takeLast();
        changed = true;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i < rows_.size()) {
            // setItem runs before the `||`, so every row is updated even after a change was found.
            changed = rows_[i]->setItem(rows[i]) || changed;
            continue;
        }
        auto* row = new DetailRow(rows[i], this);
        row->show();
        rows_.append(row);
        changed = true;
    }
    if (!changed)
        return;
    // Tells the parent layout to ask heightForWidth again, since row count or widths may have
    // changed.
    updateGeometry();
    const Placement p = placement(width());
    for (qsizetype i = 0; i < rows_.size(); ++i)
        rows_[i]->setGeometry(p.rows[i]);
    update();
}

int SSDDetailGrid::rowHeight() const
{
    return rows_.isEmpty() ? 0 : rows_.first()->sizeHint().height();
}

int SSDDetailGrid::columnsAt(int width) const
{
    if (columns_ == 1)
        return 1;
    int widest = 0;
    for (const DetailRow* r : rows_)
        widest = std::max(widest, r->naturalWidth());
    // Each half-column, after the gap, must fit the widest natural row; otherwise everything falls
    // back to one column.
    return (width - kColumnGap) / 2 >= widest ? 2 : 1;
}

SSDDetailGrid::Placement SSDDetailGrid::placement(int width) const
{
    Placement p;
    const int n = int(rows_.size());
    const int cols = columnsAt(width);
    const int first = firstColumnCount(n, cols);
    const int colW = cols == 2 ? (width - kColumnGap) / 2 : width;
    const int h = rowHeight();
    for (int i = 0; i < n; ++i) {
        const bool second = i >= first;
        const int index = second ? i - first : i;
        const int count = second ? n - first : first;
        const int x = second ? colW + kColumnGap : 0;
        // One point of divider between rows.
        const int y = index * (h + 1);
        p.rows.append(QRect(x, y, colW, h));
        // The last row of each column gets no divider under it.
        if (index < count - 1)
            p.dividers.append(QRect(x, y + h, colW, 1));
        // The height is the bottom of the taller column, which is the first one when the row count
        // is odd.
        p.height = std::max(p.height, y + h);
    }
    return p;
}

QList<QRect> SSDDetailGrid::dividers() const
{
    return placement(width()).dividers;
}

int SSDDetailGrid::heightForWidth(int width) const
{
    return placement(width).height;
}

QSize SSDDetailGrid::sizeHint() const
{
    int widest = 0;
    for (const DetailRow* r : rows_)
        widest = std::max(widest, r->naturalWidth());
    const int w = columns_ == 2 ? 2 * widest + kColumnGap : widest;
    // Two widest rows plus the gap is exactly the width at which columnsAt picks two columns.
    return QSize(w, heightForWidth(w));
}

QSize SSDDetailGrid::minimumSizeHint() const
{
    return QSize(0, 0);
}

void SSDDetailGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Placement p = placement(width());
    for (qsizetype i = 0; i < rows_.size(); ++i)
        rows_[i]->setGeometry(p.rows[i]);
}

void SSDDetailGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor hairline = Tone::divider().now();
    // Dividers are recomputed from the current width, so they match the rows placed in
    // resizeEvent.
    for (const QRect& r : dividers())
        p.fillRect(r, hairline);
}
