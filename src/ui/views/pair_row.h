#pragma once

#include "ui/row_layouts.h"

#include <QLayout>
#include <QList>

// A main column with a side column beside it, the side taking 0.4 of the width within its limits;
// below `breakAt` the two stack, main first. It arranges exactly two items, nothing otherwise.
class PairRow : public QLayout {
    Q_OBJECT
public:
    explicit PairRow(const PairRowSpec& spec, QWidget* parent = nullptr);
    ~PairRow() override;

    const PairRowSpec& spec() const { return spec_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> shown() const;

    PairRowSpec spec_;
    QList<QLayoutItem*> items_;
};
