#pragma once

#include "foundation/detail_item.h"

#include <QList>
#include <QRect>
#include <QWidget>

class SymbolLabel;
class TextLabel;

// One row of a detail grid: the label, an information mark, and the value at the right edge in
// its level's colour, cut in the middle when it has too little room. The whole row highlights
// under the pointer and carries the row's explanation as its tooltip.
class DetailRow : public QWidget {
    Q_OBJECT
public:
    explicit DetailRow(const DetailItem& item, QWidget* parent = nullptr);

    // False when the row already showed the item (its id aside).
    bool setItem(const DetailItem& item);
    TextLabel* labelText() const { return label_; }
    TextLabel* valueText() const { return value_; }
    // The width that shows label and value whole.
    int naturalWidth() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    TextLabel* label_;
    SymbolLabel* icon_;
    TextLabel* value_;
    std::optional<Level> level_;
    QString help_;
};

// Detail rows in one or two columns, the first column holding the larger half, rows divided by
// hairlines within a column. Two columns stand side by side only when every row fits whole in a
// column; otherwise the rows stay in one column. setRows refreshes the rows in place, so hover
// state survives a model refresh.
class SSDDetailGrid : public QWidget {
    Q_OBJECT
public:
    // columns is 1 or 2.
    explicit SSDDetailGrid(int columns, QWidget* parent = nullptr);

    void setRows(const QList<DetailItem>& rows);

    // How many of n rows the first column holds.
    static int firstColumnCount(int n, int columns);
    static constexpr int kColumnGap = 22;

    int columns() const { return columns_; }
    // The columns the rows take at a width: 2 only when asked for and every row fits whole.
    int columnsAt(int width) const;
    const QList<DetailRow*>& rows() const { return rows_; }
    // The dividers as drawn at the present size.
    QList<QRect> dividers() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placement {
        QList<QRect> rows;
        QList<QRect> dividers;
        int height = 0;
    };
    Placement placement(int width) const;
    int rowHeight() const;

    int columns_;
    QList<DetailRow*> rows_;
};
