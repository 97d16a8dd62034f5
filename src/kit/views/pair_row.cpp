/*
 * Lays out exactly two shown items. PairRowSpec decides from the width whether they sit side by
 * side or stack, with the spec's spacing between them. heightForWidth and setGeometry take the
 * same two branches, so the height asked for matches the placement. Any other count gets a zero
 * size and nothing is placed.
 */
#include "kit/views/pair_row.h"

PairRow::PairRow(const PairRowSpec& spec, QWidget* parent) : ItemListLayout(parent), spec_(spec) {}

int PairRow::heightForWidth(int width) const
{
    const QList<QLayoutItem*> two = shown();
    if (two.size() != 2)
        return 0;
    const qreal w = width;
    if (spec_.wide(w))
        return std::max(heightAt(two[0], spec_.main(w)), heightAt(two[1], spec_.side(w)));
    // Stacked heights add up: 120 plus a spacing of 16 plus 80 gives 216.
    return heightAt(two[0], w) + int(spec_.spacing) + heightAt(two[1], w);
}

QSize PairRow::sizeHint() const
{
    if (shown().size() != 2)
        return QSize(0, 0);
    // With no width proposed yet, the hint uses the spec's fixed unproposedWidth.
    const int w = int(PairRowSpec::unproposedWidth);
    return QSize(w, heightForWidth(w));
}

QSize PairRow::minimumSize() const
{
    const QList<QLayoutItem*> two = shown();
    if (two.size() != 2)
        return QSize(0, 0);
    // Stacked, both items take the full width, so the minimum is the wider minimum. The height is
    // left to heightForWidth.
    return QSize(std::max(two[0]->minimumSize().width(), two[1]->minimumSize().width()), 0);
}

void PairRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> two = shown();
    if (two.size() != 2)
        return;
    const qreal w = rect.width();
    if (spec_.wide(w)) {
        const qreal main = spec_.main(w), side = spec_.side(w);
        two[0]->setGeometry(cell(rect.x(), rect.y(), main, rect.height()));
        // The side column starts after the main column plus the spacing.
        two[1]->setGeometry(cell(rect.x() + main + spec_.spacing, rect.y(), side, rect.height()));
        return;
    }
    const int h1 = heightAt(two[0], w);
    two[0]->setGeometry(QRect(rect.x(), rect.y(), rect.width(), h1));
    const int top = rect.y() + h1 + int(spec_.spacing);
    two[1]->setGeometry(QRect(rect.x(), top, rect.width(), heightAt(two[1], w)));
}
