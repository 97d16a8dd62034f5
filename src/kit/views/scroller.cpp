/*
 * Shows scrollable content whose scroll area sits beside this widget rather than inside it, so the
 * area can reach `bleed_` past both side edges. The constructor puts the content at the top of a
 * column, with a stretch under it, inside an inner widget, and makes that widget the scroll area's
 * viewport widget. This widget takes no mouse input and only marks the rectangle to cover. place()
 * moves the area over that rectangle and runs again on every move, resize, show, hide and
 * reparent. An event filter on the scroll bar queues a restyle when Ink::dark() changes.
 */
#include "kit/views/scroller.h"

#include "kit/theme.h"
#include "kit/views/underlay.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// A negative bleed is clamped to zero, so it can never pull the area inside this widget.
Scroller::Scroller(int bleed, QWidget* content, QWidget* parent)
    : QWidget(parent), bleed_(std::max(0, bleed)), content_(content)
{
    // The area is stacked just under this widget, so wheel and clicks must fall through to it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* inner = new QWidget;
    inner->setAttribute(Qt::WA_TranslucentBackground);
    Underlay::makeHost(inner);
    auto* column = new QVBoxLayout(inner);
    // These side margins match the area's bleed on each side, which keeps the content's left edge
    // on this widget's left edge; place() trims them when the area is clipped.
    column->setContentsMargins(bleed_, 4, bleed_, 4);
    column->setSpacing(0);
    if (content_)
        column->addWidget(content_, 0, Qt::AlignTop);
    column->addStretch(1);

    // Parented to the parent, not to this widget, so the bleed is not clipped by this widget's own
    // rectangle.
    area_ = new QScrollArea(parent ? parent : this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the horizontal bar off, a resizable widget takes the viewport's width and only scrolls
    // vertically.
    area_->setWidgetResizable(true);
    area_->setAutoFillBackground(false);
    area_->viewport()->setAutoFillBackground(false);
    area_->setWidget(inner);
    inner->setAutoFillBackground(false); // setWidget turned it on
    indicator_ = area_->verticalScrollBar();
    indicatorObject_ = indicator_.data();
    // The filter only watches paints, to catch a palette change (see eventFilter).
    indicator_->installEventFilter(this);
    styleIndicator();
    place();
}

Scroller::~Scroller()
{
    // The area belongs to the parent, so it is removed here explicitly; the QPointer is null if
    // the parent already deleted it.
    delete area_;
}

QSize Scroller::sizeHint() const
{
    return QSize(400, 300);
}
QSize Scroller::minimumSizeHint() const
{
    return QSize(0, 0);
}

void Scroller::styleIndicator()
{
    // The queued call from eventFilter can arrive after the scroll area, and its bar, are gone.
    if (!indicator_)
        return;
    // A thin indicator instead of the desktop's scroll bar, in the palette of the moment.
    indicatorDark_ = Ink::dark();
    const QString thumb =
        indicatorDark_ ? QStringLiteral("rgba(255,255,255,0.28)") : QStringLiteral("rgba(0,0,0,0.25)");
    indicator_->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(thumb));
}

bool Scroller::eventFilter(QObject* watched, QEvent* event)
{
    // Restyled after the paint that noticed a change of palette, never inside it. Compared by
    // address only: the scroll area may be on its way out.
    if (watched == indicatorObject_.data() && event->type() == QEvent::Paint && indicatorDark_ != Ink::dark())
        QMetaObject::invokeMethod(this, &Scroller::styleIndicator, Qt::QueuedConnection);
    // Never consumes the event: the paint goes ahead with the old style.
    return false;
}

bool Scroller::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        place();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Scroller::place()
{
    if (!area_)
        return;
    // Without a parent the area is this widget's own child and simply fills it.
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (area_->parentWidget() != host)
        area_->setParent(host);
    int left = bleed_;
    int right = bleed_;
    if (host == this) {
        area_->setGeometry(rect());
    } else {
        // The bleed reaches no further than the host shows: past its edges the scroll bar would
        // be cut away. The content keeps its place.
        const QRect wanted = geometry().adjusted(-bleed_, 0, bleed_, 0);
        const int from = std::max(wanted.left(), 0);
        // The outer max keeps `to` at or past `from`, so a host narrower than the bleed gives a
        // thin area, not an inverted one.
        const int to = std::max(from, std::min(wanted.right(), host->width() - 1));
        left -= from - wanted.left();
        right -= wanted.right() - to;
        area_->setGeometry(QRect(QPoint(from, wanted.top()), QPoint(to, wanted.bottom())));
    }
    if (QLayout* column = area_->widget() ? area_->widget()->layout() : nullptr)
        column->setContentsMargins(std::max(0, left), 4, std::max(0, right), 4);
    // As a sibling the area would not hide with this widget, so it copies the hidden state.
    area_->setVisible(!isHidden());
    if (host != this)
        area_->stackUnder(this);
}
