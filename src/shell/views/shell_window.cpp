#include "shell/views/shell_window.h"

#include <QCloseEvent>

ShellWindow::ShellWindow(const QString& id, QWidget* parent) : QMainWindow(parent), id_(id)
{
    setObjectName(QStringLiteral("kelvaro.") + id);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ShellWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT willClose();
    event->accept();
}
