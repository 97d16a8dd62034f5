#pragma once

#include <QLayoutItem>
#include <QList>
#include <QRect>

#include <algorithm>
#include <cmath>

// Small helpers of the kit's own layouts.
namespace LayoutItems {

// An item's height when it is offered `width` and any height.
inline int heightAt(const QLayoutItem* item, qreal width)
{
    const int w = int(std::floor(width));
    return item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
}

// The items that take part (hidden widgets do not).
inline QList<QLayoutItem*> visible(const QList<QLayoutItem*>& items)
{
    QList<QLayoutItem*> out;
    for (QLayoutItem* item : items) {
        if (!item->isEmpty())
            out.append(item);
    }
    return out;
}

inline void deleteAll(QList<QLayoutItem*>& items)
{
    while (!items.isEmpty())
        delete items.takeLast();
}

inline QLayoutItem* take(QList<QLayoutItem*>& items, int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

inline QRect cell(qreal x, qreal y, qreal w, qreal h)
{
    return QRect(int(std::round(x)), int(std::round(y)), int(std::round(w)), int(std::round(h)));
}

} // namespace LayoutItems
