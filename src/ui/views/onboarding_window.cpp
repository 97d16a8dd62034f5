/*
 * Hosts the onboarding view in a fixed-size window and adds keyboard paging through an event
 * filter installed on the whole application. stopKeys removes the filter once, with keys_ as a
 * guard, so finish, closeEvent and the destructor can each call it. finish records the version as
 * seen, closes the window, then runs the callback that shows the main window. closeEvent records
 * the version as well, so both ways of closing mark it seen.
 */
#include "ui/views/onboarding_window.h"

#include "foundation/lang.h"
#include "ui/views/onboarding_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

OnboardingWindow::OnboardingWindow(UserDefaults& defaults, QString major,
                                   std::function<void()> showMainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), defaults_(defaults), major_(std::move(major)),
      showMainWindow_(std::move(showMainWindow))
{
    setObjectName(QStringLiteral("kelvaro.onboarding"));
    setWindowTitle(L("Giới thiệu tính năng"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new OnboardingView(model_, this));
    setFixedSize(720, 500);

    // The model's onFinish hook routes to finish, the same path that Escape takes.
    model_.onFinish = [this] { finish(); };
    qApp->installEventFilter(this);
    keys_ = true;
}

OnboardingWindow::~OnboardingWindow()
{
    stopKeys();
}

void OnboardingWindow::stopKeys()
{
    if (!keys_)
        return;
    qApp->removeEventFilter(this);
    keys_ = false;
}

void OnboardingWindow::finish()
{
    OnboardingModel::markSeen(defaults_, major_);
    stopKeys();
    // close() runs closeEvent, whose stopKeys call then finds keys_ false and does nothing.
    close();
    // The callback runs only after the window has closed, and only on this path, not on a
    // title-bar close.
    if (showMainWindow_)
        showMainWindow_();
}

void OnboardingWindow::closeEvent(QCloseEvent* event)
{
    OnboardingModel::markSeen(defaults_, major_);
    stopKeys();
    QWidget::closeEvent(event);
    // closed is emitted only when the close was accepted.
    if (event->isAccepted())
        Q_EMIT closed();
}

bool OnboardingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Keys typed in other windows pass on unchanged.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        model_.next();
        // Returning true consumes the key, so the focused widget never sees it.
        return true;
    case Qt::Key_Left:
        model_.back();
        return true;
    case Qt::Key_Escape:
        finish();
        return true;
    default:
        return false;
    }
}
