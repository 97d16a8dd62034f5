/*
 * Main-window subclass for the shell's windows. It names itself from its id and survives being
 * closed. It can also wrap its content in a frameless scroll area whose least size sets the
 * window's own.
 */
#include "shell/views/shell_window.h"

#include "shell/window_frame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollArea>

ShellWindow::ShellWindow(const QString& id, QWidget* parent) : QMainWindow(parent), id_(id)
{
    setObjectName(QStringLiteral("kelvaro.") + id);
    // Closing then only hides the window; the object and its content stay alive to be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ShellWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT willClose();
    event->accept();
}

void ShellWindow::setScrolledContent(QWidget* content, const QSize& least)
{
    least_ = least;
    content->setMinimumSize(least);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    setCentralWidget(scroll_);
}

void ShellWindow::fitLeastSize(const QSize& visible)
{
    const auto* bar = qobject_cast<const QMenuBar*>(menuWidget());
    // A native menu bar lies outside the window and takes no height from it.
    const int menuBar = bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
    setMinimumSize(leastWindowSize(least_, menuBar, visible));
}
