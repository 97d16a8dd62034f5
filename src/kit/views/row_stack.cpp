#include "kit/views/row_stack.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kBatch = 200; // rows made per turn of the event loop at most

} // namespace

RowStack::RowStack(int spacing, Qt::Alignment alignment, bool lazy, QWidget* parent)
    : QWidget(parent), alignment_(alignment & (Qt::AlignHCenter | Qt::AlignRight)), lazy_(lazy)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(spacing);
}

void RowStack::setRows(int count, Make make, const Update& update)
{
    count_ = std::max(0, count);
    make_ = std::move(make);
    while (rows_.size() > count_)
        delete rows_.takeLast();
    builtHeight_ = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (update) {
            update(rows_[i], int(i));
        } else if (make_) {
            // No updater: make the row again in its place.
            QWidget* fresh = make_(int(i));
            column_->replaceWidget(rows_[i], fresh);
            delete rows_[i];
            rows_[i] = fresh;
        }
        builtHeight_ += rowHeight(rows_[i]) + (i > 0 ? column_->spacing() : 0);
    }
    if (lazy_)
        scheduleFill(); // once it has found its place
    else
        fill();
}

void RowStack::append(int index)
{
    QWidget* row = make_(index);
    if (!row)
        row = new QWidget;
    column_->addWidget(row, 0, alignment_);
    rows_.append(row);
    // New rows are shown on the next turn, so the layout does not count them yet: add up here.
    builtHeight_ += rowHeight(row) + (rows_.size() > 1 ? column_->spacing() : 0);
}

int RowStack::rowHeight(const QWidget* row) const
{
    const QSize hint = row->sizeHint().expandedTo(row->minimumSize()).boundedTo(row->maximumSize());
    return row->hasHeightForWidth() && width() > 0 ? row->heightForWidth(width()) : hint.height();
}

void RowStack::fill()
{
    fillQueued_ = false;
    if (!make_)
        return;
    if (!lazy_) {
        while (rows_.size() < count_)
            append(int(rows_.size()));
        return;
    }
    watchScrollArea();
    // Make rows until they reach one screenful past the bottom of what is visible; outside a
    // scroll area everything is visible, so all of them, a batch per turn.
    int wanted = std::numeric_limits<int>::max();
    if (scroll_) {
        QWidget* viewport = scroll_->viewport();
        wanted = mapFrom(viewport, QPoint(0, viewport->height())).y() + viewport->height();
    }
    int made = 0;
    while (rows_.size() < count_ && builtHeight_ < wanted && made < kBatch) {
        append(int(rows_.size()));
        ++made;
    }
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
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            found = area;
            break;
        }
    }
    if (found == scroll_)
        return;
    if (scroll_) {
        disconnect(scroll_->verticalScrollBar(), nullptr, this, nullptr);
        if (viewport_)
            viewport_->removeEventFilter(this);
    }
    scroll_ = found;
    viewport_ = found ? found->viewport() : nullptr;
    if (scroll_) {
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &RowStack::scheduleFill);
        viewport_->installEventFilter(this);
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
    // Compared by address only: the scroll area may be on its way out.
    if (watched == viewport_.data() && event->type() == QEvent::Resize)
        scheduleFill();
    return false;
}
