#pragma once

#include "ui/row_layouts.h"

#include <QLayout>
#include <QList>

// A row of cards sharing the width, each at least its minimum and all offered the row's height;
// when the width cannot give each its minimum, the cards stack.
class CardRow : public QLayout {
    Q_OBJECT
public:
    explicit CardRow(const CardRowSpec& spec, QWidget* parent = nullptr);
    ~CardRow() override;

    const CardRowSpec& spec() const { return spec_; }
    bool inRow(int width) const;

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

    CardRowSpec spec_;
    QList<QLayoutItem*> items_;
};
