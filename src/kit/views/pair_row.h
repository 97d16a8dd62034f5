#pragma once

#include "kit/row_layouts.h"
#include "kit/views/item_list_layout.h"

// A main column with a side column beside it, the side taking 0.4 of the width within its limits;
// below `breakAt` the two stack, main first. It arranges exactly two items, nothing otherwise.
class PairRow : public ItemListLayout {
    Q_OBJECT
public:
    explicit PairRow(const PairRowSpec& spec, QWidget* parent = nullptr);

    const PairRowSpec& spec() const { return spec_; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    PairRowSpec spec_;
};
