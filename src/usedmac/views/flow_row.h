#pragma once

#include "kit/views/item_list_layout.h"

// Items side by side at their ideal widths, centred on their line, wrapping onto a new line where
// the next one does not fit, so nothing is cut at a narrow width. An item whose widget expands
// horizontally takes the rest of its line. Its height follows its width.
class FlowRow : public ItemListLayout {
    Q_OBJECT
public:
    FlowRow(int spacing, int lineSpacing, QWidget* parent = nullptr);

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool place) const;

    int spacing_;
    int lineSpacing_;
};
