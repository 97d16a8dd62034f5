/*
 * Lays out a widget's items in wrapping lines. arrange() first breaks the shown items into lines
 * by their size hints. It then widens each line's first expanding item to fill the line and sets
 * line heights from heightAt(). heightForWidth() runs the same pass without placing anything, so
 * the height it reports matches what setGeometry() lays out.
 */
#include "usedmac/views/flow_row.h"

#include <QWidget>

#include <algorithm>

namespace {

// Only widget items can expand. Spacers and nested layouts never take a line's spare width.
bool expands(const QLayoutItem* item)
{
    return item->widget() && (item->widget()->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
}

} // namespace

FlowRow::FlowRow(int spacing, int lineSpacing, QWidget* parent)
    : ItemListLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing)
{
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// All on one line.
QSize FlowRow::sizeHint() const
{
    int w = 0;
    int h = 0;
    const QList<QLayoutItem*> items = shown();
    for (QLayoutItem* item : items) {
        const QSize s = item->sizeHint();
        w += s.width();
        h = std::max(h, s.height());
    }
    // Example: hints 100, 80 and 60 wide with spacing 10 give a width of 260.
    w += spacing_ * std::max<int>(0, int(items.size()) - 1);
    return {w, h};
}

// The widest item alone on its line.
QSize FlowRow::minimumSize() const
{
    int w = 0;
    for (QLayoutItem* item : shown())
        w = std::max(w, item->minimumSize().width());
    // The height is 0 because the real height comes from heightForWidth.
    return {w, 0};
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect& rect, bool place) const
{
    // Each item counts at most the full width, so an over-wide item sits alone on its own line.
    // Example: at width 300 with spacing 10, items 150, 120 and 100 wide: the first two use 280,
    // and the third would need 390, so it starts line two.
    const int width = std::max(1, rect.width());
    // Break the items into lines first, then size each line.
    QList<QList<QLayoutItem*>> lines;
    int used = 0;
    for (QLayoutItem* item : shown()) {
        const int w = std::min(width, item->sizeHint().width());
        if (lines.isEmpty() || (used > 0 && used + spacing_ + w > width)) {
            lines.append(QList<QLayoutItem*>());
            used = 0;
        }
        used += (used > 0 ? spacing_ : 0) + w;
        lines.last().append(item);
    }

    int y = rect.y();
    for (const QList<QLayoutItem*>& line : lines) {
        int natural = 0;
        QLayoutItem* grower = nullptr;
        for (QLayoutItem* item : line) {
            natural += std::min(width, item->sizeHint().width());
            if (!grower && expands(item))
                grower = item;
        }
        natural += spacing_ * (int(line.size()) - 1);
        // In that example, the first line's expanding item gets the 20 left over.
        const int extra = std::max(0, width - natural);
        QList<int> widths;
        int lineHeight = 0;
        for (QLayoutItem* item : line) {
            int w = std::min(width, item->sizeHint().width()) + (item == grower ? extra : 0);
            // No item goes below its minimum width, capped at the line's width.
            w = std::max(w, std::min(width, item->minimumSize().width()));
            widths.append(w);
            lineHeight = std::max(lineHeight, heightAt(item, w));
        }
        if (place) {
            int x = rect.x();
            for (int i = 0; i < line.size(); ++i) {
                const int h = std::min(lineHeight, heightAt(line[i], widths[i]));
                // Shorter items are centred vertically in their line.
                line[i]->setGeometry(QRect(x, y + (lineHeight - h) / 2, widths[i], h));
                x += widths[i] + spacing_;
            }
        }
        y += lineHeight + lineSpacing_;
    }
    // The trailing line spacing is dropped, and no items give a height of 0.
    return lines.isEmpty() ? 0 : y - lineSpacing_ - rect.y();
}
