/*
 * Keeps a vertical column of rows built on demand by a make callback. Rows are made all at once,
 * or, when lazy inside a QScrollArea, only until they reach one screenful past the visible bottom.
 * setRows trims or refreshes the existing rows, then fill adds the missing ones. fill makes at
 * most kBatch rows per call and requeues itself through scheduleFill, which collapses repeated
 * requests into one zero-delay timer. Scrolling, viewport resizes, reparenting and showing each
 * schedule another fill.
 */
#include "ui/views/row_stack.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBatch = 200;  // rows made per turn of the event loop at most

} // namespace

RowStack::RowStack(int spacing, Qt::Alignment alignment, bool lazy, QWidget* parent)
    : QWidget(parent), alignment_(alignment & (Qt::AlignHCenter | Qt::AlignRight)), lazy_(lazy)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(spacing);
}

void RowStack::setRows(int count, Make make, Update update)
{
    // A negative count is treated as zero.
    count_ = std::max(0, count);
    make_ = std::move(make);
    // Rows past the new count are deleted from the end, so the surviving rows keep their indices.
    while (rows_.size() > count_)
        delete rows_.takeLast();
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (update) {
            update(rows_[i], int(i));
        } else {
            // No updater: make the row again in its place.
            QWidget* fresh = make_(int(i));
            column_->replaceWidget(rows_[i], fresh);
            delete rows_[i];
            rows_[i] = fresh;
        }
    }
    // fill then adds any rows still missing up to count_.
    fill();
}

void RowStack::append(int index)
{
    QWidget* row = make_(index);
    // A null from make is replaced by an empty widget, so the positions in rows_ keep matching row
    // indices.
    if (!row)
        row = new QWidget;
    column_->addWidget(row, 0, alignment_);
    rows_.append(row);
}

void RowStack::fill()
{
    // The flag is cleared first, so a fill that ends early can queue the next one.
    fillQueued_ = false;
    if (!make_)
        return;
    if (!lazy_) {
        while (rows_.size() < count_)
            append(int(rows_.size()));
        return;
    }
    watchScrollArea();
    // Lazy but outside any scroll area there is no viewport to measure, so all rows are made at
    // once.
    if (!scroll_) {
        while (rows_.size() < count_)
            append(int(rows_.size()));
        return;
    }
    // Make rows until they reach one screenful past the bottom of what is visible.
    QWidget* viewport = scroll_->viewport();
    // wanted is the viewport's bottom edge in this widget's coordinates plus one more viewport
    // height: with the stack scrolled 300 up in a 400-high viewport, the bottom maps to 700 and
    // wanted is 1100.
    const int wanted = mapFrom(viewport, QPoint(0, viewport->height())).y() + viewport->height();
    int made = 0;
    while (rows_.size() < count_ && column_->sizeHint().height() < wanted && made < kBatch) {
        append(int(rows_.size()));
        ++made;
    }
    // Reaching kBatch means more rows may still be needed, so another pass is queued instead of
    // holding up the event loop.
    if (made == kBatch)
        scheduleFill();
}

void RowStack::scheduleFill()
{
    if (fillQueued_)
        return;
    fillQueued_ = true;
    QTimer::singleShot(0, this, &RowStack::fill);
}

void RowStack::watchScrollArea()
{
    QScrollArea* found = nullptr;
    // The nearest QScrollArea ancestor is the one watched; it can change after reparenting, so
    // this runs on each lazy fill.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            found = area;
            break;
        }
    }
    if (found == scroll_)
        return;
    if (scroll_) {
        // The old area's connections and filter are removed, so only the current area triggers
        // fills.
        disconnect(scroll_->verticalScrollBar(), nullptr, this, nullptr);
        scroll_->viewport()->removeEventFilter(this);
    }
    scroll_ = found;
    if (scroll_) {
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowStack::scheduleFill);
        // scroll_ is cleared when the area is destroyed first, so later fills do not reach through
        // a dangling pointer.
        connect(scroll_, &QObject::destroyed, this, [this] { scroll_ = nullptr; });
        scroll_->viewport()->installEventFilter(this);
    }
}

bool RowStack::event(QEvent* event)
{
    if (lazy_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        scheduleFill();
    return QWidget::event(event);
}

bool RowStack::eventFilter(QObject* watched, QEvent* event)
{
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize)
        scheduleFill();
    // Returning false lets the viewport still handle its own resize.
    return false;
}
