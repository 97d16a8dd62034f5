/*
 * Lays out the layout's shown items in one of two ways. When the spec says n cards fit the width,
 * they sit side by side at the spec's column widths and spacing, each given the full row height.
 * When they do not, they stack full width, each at its height for that width, with the spec's
 * spacing between.
 */
#include "kit/views/card_row.h"

CardRow::CardRow(const CardRowSpec& spec, QWidget* parent) : ItemListLayout(parent), spec_(spec) {}

bool CardRow::inRow(int width) const
{
    return spec_.fits(width, int(shown().size()));
}

int CardRow::heightForWidth(int width) const
{
    const QList<QLayoutItem*> cards = shown();
    const int n = int(cards.size());
    if (n == 0)
        return 0;
    // In a row, the height is that of the tallest card at its own column width.
    if (spec_.fits(width, n)) {
        const QList<qreal> widths = spec_.colWidths(width, n);
        int tallest = 0;
        for (int i = 0; i < n; ++i)
            tallest = std::max(tallest, heightAt(cards[i], widths[i]));
        return tallest;
    }
    int sum = 0;
    for (QLayoutItem* card : cards)
        sum += heightAt(card, width);
    // Stacked, the heights add up with a gap between each pair: 100, 120 and 80 with spacing 12
    // give 324.
    return sum + (n - 1) * int(spec_.spacing);
}

QSize CardRow::sizeHint() const
{
    if (shown().isEmpty())
        return QSize(0, 0);
    // The hint is measured at the spec's fixed width, since no width is offered yet.
    const int w = int(CardRowSpec::unproposedWidth);
    return QSize(w, heightForWidth(w));
}

QSize CardRow::minimumSize() const
{
    // No card may be narrower than its own minimum. Height comes from heightForWidth, so none is
    // asked here.
    int w = 0;
    for (QLayoutItem* card : shown())
        w = std::max(w, card->minimumSize().width());
    return QSize(w, 0);
}

void CardRow::setGeometry(const QRect& rect)
{
    // The base call records the layout's rect before the cards are placed.
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> cards = shown();
    const int n = int(cards.size());
    if (n == 0)
        return;
    if (spec_.fits(rect.width(), n)) {
        const QList<qreal> widths = spec_.colWidths(rect.width(), n);
        qreal x = rect.x();
        for (int i = 0; i < n; ++i) {
            // Every card is given the row's whole height. x then advances by the column width plus
            // spacing.
            cards[i]->setGeometry(cell(x, rect.y(), widths[i], rect.height()));
            x += widths[i] + spec_.spacing;
        }
        return;
    }
    int y = rect.y();
    for (QLayoutItem* card : cards) {
        const int h = heightAt(card, rect.width());
        card->setGeometry(QRect(rect.x(), y, rect.width(), h));
        y += h + int(spec_.spacing);
    }
}
