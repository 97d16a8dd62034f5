#pragma once

#include <QLayout>
#include <QList>

// A grid of as many columns of at least a minimum width as fit; items fill it row by row, each
// at the top-leading corner of its cell. Its height follows its width.
class AdaptiveGrid : public QLayout {
    Q_OBJECT
public:
    AdaptiveGrid(qreal minColumn, int columnSpacing, int rowSpacing, QWidget* parent = nullptr);
    ~AdaptiveGrid() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool place) const;

    qreal minColumn_;
    int columnSpacing_;
    int rowSpacing_;
    QList<QLayoutItem*> items_;
};
