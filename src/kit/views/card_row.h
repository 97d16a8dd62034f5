#pragma once

#include "kit/row_layouts.h"
#include "kit/views/item_list_layout.h"

// A row of cards sharing the width, each at least its minimum and all offered the row's height;
// when the width cannot give each its minimum, the cards stack.
class CardRow : public ItemListLayout {
    Q_OBJECT
public:
    explicit CardRow(const CardRowSpec& spec, QWidget* parent = nullptr);

    const CardRowSpec& spec() const { return spec_; }
    bool inRow(int width) const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    CardRowSpec spec_;
};
