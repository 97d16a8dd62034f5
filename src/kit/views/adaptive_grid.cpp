/*
 * Lays items into columns from AdaptiveColumns::fit, optionally capped; one arrange pass both
 * measures the height for a width and, from setGeometry, places the items.
 */
#include "kit/views/adaptive_grid.h"

#include "kit/row_layouts.h"

#include <cmath>

AdaptiveGrid::AdaptiveGrid(qreal minColumn, int columnSpacing, int rowSpacing, QWidget* parent)
    : ItemListLayout(parent), minColumn_(minColumn), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing)
{
}

int AdaptiveGrid::heightForWidth(int width) const
{
    // Measures without moving anything, so the height for a width and the actual placement come
    // from the same code.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize AdaptiveGrid::sizeHint() const
{
    // Hints the width of a single minimum column.
    const int w = int(std::ceil(minColumn_));
    return QSize(w, heightForWidth(w));
}

QSize AdaptiveGrid::minimumSize() const
{
    return QSize(0, 0);
}

void AdaptiveGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AdaptiveGrid::arrange(const QRect& rect, bool place) const
{
    AdaptiveColumns cols = AdaptiveColumns::fit(rect.width(), minColumn_, columnSpacing_);
    if (maxColumns_ > 0 && cols.count > maxColumns_) {
        cols.count = maxColumns_;
        // Capped columns widen to share the full width: at 1000 wide, spacing 20 and at most 2
        // columns, each is (1000 − 20) / 2 = 490.
        cols.width = qreal(rect.width() - (cols.count - 1) * columnSpacing_) / cols.count;
    }
    const int cellW = int(std::floor(cols.width));
    int y = rect.y(), rowHeight = 0, column = 0;
    bool any = false;
    for (QLayoutItem* item : shown()) {
        if (column == cols.count) {
            y += rowHeight + rowSpacing_;
            rowHeight = 0;
            column = 0;
        }
        const int h = heightAt(item, cellW);
        if (place) {
            // Positions come from the unrounded width and are rounded per column, so rounding
            // errors do not add up along a row.
            const int x = rect.x() + int(std::round(column * (cols.width + columnSpacing_)));
            item->setGeometry(QRect(x, y, cellW, h));
        }
        rowHeight = std::max(rowHeight, h);
        ++column;
        any = true;
    }
    // The height from the rect's top to the bottom of the last row; 0 when no items are shown.
    return any ? y + rowHeight - rect.y() : 0;
}
