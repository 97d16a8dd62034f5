/*
 * Runs the full-screen colour test as a self-deleting top-level window registered with a
 * ColorTestWindow. show() opens at most one window, hides the pointer and hands the registry a
 * closer. Input and close events either step through colors() via advance() or end the test
 * through finish(). finish() undoes what show() set up, exactly once, and schedules deletion.
 */
#include "usedmac/views/color_test_widget.h"

#include "usedmac/color_test_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

const QList<QColor>& ColorTestWidget::colors()
{
    static const QList<QColor> all = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                      QColor(255, 255, 255), QColor(0, 0, 0)};
    return all;
}

ColorTestWidget* ColorTestWidget::show(ColorTestWindow& registry)
{
    // When a test is already open, no second window opens and the caller gets nullptr, just as it
    // does without a screen.
    if (registry.isOpen())
        return nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;
    auto* w = new ColorTestWidget(registry);
    w->setScreen(screen);
    w->setGeometry(screen->geometry());
    w->showFullScreen();
    w->raise();
    w->activateWindow();
    // The override cursor pushed here is popped in finish().
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    // The closer holds a QPointer, so calling it after the window is deleted does nothing.
    registry.setCurrent([w = QPointer<ColorTestWidget>(w)] {
        if (w)
            w->finish();
    });
    return w;
}

ColorTestWidget::ColorTestWidget(ColorTestWindow& registry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), registry_(registry)
{
    setObjectName(QStringLiteral("kelvaro.colortest"));
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorTestWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), color());
}

void ColorTestWidget::advance()
{
    // With five colours, the step from black (index 4) makes idx_ 5 and ends the test.
    ++idx_;
    if (idx_ < colors().size())
        update();
    else
        finish();
}

void ColorTestWidget::finish()
{
    // Esc followed by the close event, or the registry's closer, must not restore the cursor
    // twice.
    if (finished_)
        return;
    finished_ = true;
    QGuiApplication::restoreOverrideCursor();
    registry_.setCurrent({});
    hide();
    // Deletion is deferred because finish runs inside this widget's own event handlers.
    deleteLater();
}

void ColorTestWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        finish();
    else
        advance();
    event->accept();
}

void ColorTestWidget::mousePressEvent(QMouseEvent* event)
{
    // Middle and other buttons are accepted but do nothing.
    if (event->button() == Qt::LeftButton)
        advance();
    else if (event->button() == Qt::RightButton)
        finish();
    event->accept();
}

void ColorTestWidget::closeEvent(QCloseEvent* event)
{
    finish();
    event->accept();
}
