/*
 * Width arithmetic for pair rows, card rows and adaptive grids, each derived from the row width
 * alone.
 */
#include "kit/row_layouts.h"

#include <algorithm>

qreal PairRowSpec::side(qreal width) const
{
    // A width of 800 gives 320; a width of 1200 gives 480, which is capped at 380.
    return std::min(std::max(0.4 * width, sideMin), sideMax);
}

qreal PairRowSpec::main(qreal width) const
{
    return width - side(width) - spacing;
}

qreal CardRowSpec::minRowWidth(int count) const
{
    if (count <= 0)
        return 0;
    return firstMin + (count - 1) * (otherMin + spacing);
}

QList<qreal> CardRowSpec::colWidths(qreal width, int count) const
{
    QList<qreal> widths;
    if (count <= 0)
        return widths;
    // At width 1000 with three cards, the minimum row is 758 and each card gets about 80.7 extra;
    // below the minimum row width, extra turns negative.
    const qreal extra = (width - minRowWidth(count)) / count;
    widths.append(firstMin + extra);
    for (int i = 1; i < count; ++i)
        widths.append(otherMin + extra);
    return widths;
}

AdaptiveColumns AdaptiveColumns::fit(qreal available, qreal minWidth, qreal spacing)
{
    const qreal w = std::max<qreal>(available, 0);
    // With 1000 available, a minimum of 300 and spacing of 20, int(1020 / 320) gives 3 columns of
    // 320; a zero width still gives one column.
    int n = minWidth + spacing > 0 ? int((w + spacing) / (minWidth + spacing)) : 1;
    n = std::max(n, 1);
    return {n, std::max<qreal>(0, (w - (n - 1) * spacing) / n)};
}
