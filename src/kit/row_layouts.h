#pragma once

#include <QList>

// Width decisions of the two shared row layouts; the widgets that place children by them are
// PairRow and CardRow in ui/views.

// A main column with a side column that stacks under it when the row is narrow.
struct PairRowSpec {
    qreal spacing = 14;
    qreal breakAt = 700;
    qreal sideMin = 280;
    qreal sideMax = 380;

    static constexpr qreal unproposedWidth = 900;

    bool wide(qreal width) const { return width >= breakAt; }
    qreal side(qreal width) const; // side column of a wide row
    qreal main(qreal width) const; // main column of a wide row
};

// A row of cards sharing the width, each at least its minimum; stacked when they do not fit.
struct CardRowSpec {
    qreal spacing = 14;
    qreal firstMin = 330;
    qreal otherMin = 200;

    static constexpr qreal unproposedWidth = 1000;

    qreal minRowWidth(int count) const;
    bool fits(qreal width, int count) const { return count > 0 && width >= minRowWidth(count); }
    // The spare width is shared equally; each column keeps its own minimum.
    QList<qreal> colWidths(qreal width, int count) const;
};

// A grid of adaptive columns: as many columns of at least `minWidth` as fit, sharing the width.
struct AdaptiveColumns {
    int count;
    qreal width;

    static AdaptiveColumns fit(qreal available, qreal minWidth, qreal spacing);
};
