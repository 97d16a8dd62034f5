#pragma once

#include "kit/views/item_list_layout.h"

// A grid of as many columns of at least a minimum width as fit; items fill it row by row, each
// at the top-leading corner of its cell. Its height follows its width.
class AdaptiveGrid : public ItemListLayout {
    Q_OBJECT
public:
    AdaptiveGrid(qreal minColumn, int columnSpacing, int rowSpacing, QWidget* parent = nullptr);

    // At most this many columns, sharing the width; 0 for as many as fit.
    void setMaxColumns(int columns) { maxColumns_ = columns; }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool place) const;

    qreal minColumn_;
    int columnSpacing_;
    int rowSpacing_;
    int maxColumns_ = 0;
};
