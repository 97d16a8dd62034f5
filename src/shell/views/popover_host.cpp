#include "shell/views/popover_host.h"

#include "shell/views/popover_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

PopoverHost::PopoverHost(Prefs& prefs, Themed::Factory content, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("kelvaro.popover"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    themed_ = new Themed(prefs, std::move(content), this);
    box->addWidget(themed_);
}

QSize PopoverHost::fittedSize(const QScreen* screen) const
{
    // As tall as the content asks at its width (the alert lines wrap), within the screen: adjustSize
    // would stop at two thirds of it.
    const int w = sizeHint().width();
    int h = hasHeightForWidth() ? heightForWidth(w) : sizeHint().height();
    if (screen)
        h = std::min(h, screen->availableGeometry().height());
    return {w, std::max(h, minimumSizeHint().height())};
}

void PopoverHost::showBelow(const QRect& anchor)
{
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The content does no work while hidden: it catches up before it is measured.
    if (auto* view = qobject_cast<PopoverView*>(themed_->content()))
        view->refreshIfStale();
    resize(fittedSize(screen));
    QPoint origin(anchor.center().x() - width() / 2, anchor.bottom() + 1);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // A panel at the bottom of the screen: open upwards.
        if (origin.y() + height() > area.bottom())
            origin.setY(anchor.top() - height());
        origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - width())));
        origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(origin);
    show();
    raise();
    activateWindow();
}

bool PopoverHost::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Content that grows while open (a warning that appears) gets its room, on the same screen.
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        const QSize size = fittedSize(screen());
        if (size != this->size()) {
            resize(size);
            const QRect area = screen() ? screen()->availableGeometry() : QRect();
            if (area.isValid())
                move(x(), std::clamp(y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
    }
    return handled;
}

void PopoverHost::performClose()
{
    if (isVisible())
        hide();
}

bool PopoverHost::justClosed() const
{
    return closedAt_.isValid() && closedAt_.elapsed() < 250;
}

void PopoverHost::hideEvent(QHideEvent* event)
{
    closedAt_.start();
    QWidget::hideEvent(event);
}
