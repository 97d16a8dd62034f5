/*
 * Keeps a QLayout's items in a list and owns them. Subclasses get the shown items, an item's
 * height at a given width and rounded rect cells.
 */
#include "kit/views/item_list_layout.h"

#include <cmath>

ItemListLayout::ItemListLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

ItemListLayout::~ItemListLayout()
{
    // Items left in the layout are deleted with it.
    while (!items_.isEmpty())
        delete items_.takeLast();
}

void ItemListLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}
int ItemListLayout::count() const
{
    return int(items_.size());
}
QLayoutItem* ItemListLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, as QLayout expects.
    return items_.value(index);
}

QLayoutItem* ItemListLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QList<QLayoutItem*> ItemListLayout::shown() const
{
    QList<QLayoutItem*> out;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            out.append(item);
    }
    return out;
}

int ItemListLayout::heightAt(const QLayoutItem* item, qreal width)
{
    // The width is floored so the item is never offered more than there is.
    const int w = int(std::floor(width));
    return item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
}

QRect ItemListLayout::cell(qreal x, qreal y, qreal w, qreal h)
{
    return QRect(int(std::round(x)), int(std::round(y)), int(std::round(w)), int(std::round(h)));
}
