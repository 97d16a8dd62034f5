/*
 * Hosts the introduction in a fixed 720 by 500 dialog window, kept to one instance through
 * AuxWindows under the id onboarding. The window owns the model and builds its view through Themed
 * over the preferences. While it is open, an application-wide event filter turns key presses aimed
 * at this window into page steps or finishing. Finishing, by Escape, skip or the model, and
 * closing in any way both record the current major version as seen. Finishing then also opens the
 * main window.
 */
#include "shell/views/onboarding_window.h"

#include "foundation/lang.h"
#include "kit/views/aux_windows.h"
#include "shell/prefs.h"
#include "shell/views/onboarding_view.h"
#include "shell/views/themed.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

OnboardingWindow::OnboardingWindow(Prefs& prefs, UserDefaults& defaults, QString major,
                                   std::function<void()> showMainWindow, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      defaults_(defaults), major_(std::move(major)), showMainWindow_(std::move(showMainWindow))
{
    // Titled and closable only. The customising hint takes the buttons off the Motif hints, which
    // some window managers ignore; the dialog type and the fixed size are what they all honour.
    setObjectName(QStringLiteral("kelvaro.onboarding"));
    setWindowTitle(L("Giới thiệu tính năng"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new Themed(
        prefs, [this](QWidget* parent) { return new OnboardingView(model_, parent); }, this));
    // Refreshes the window title whenever the preferences change.
    prefs.onChange(this, [this] { setWindowTitle(L("Giới thiệu tính năng")); });
    setFixedSize(720, 500);

    model_.onFinish = [this] { finish(); };
    // The filter is installed on the whole application; keys_ records that stopKeys must remove
    // it.
    qApp->installEventFilter(this);
    keys_ = true;
}

OnboardingWindow::~OnboardingWindow()
{
    stopKeys();
}

OnboardingWindow* OnboardingWindow::showOrFront(Prefs& prefs, UserDefaults& defaults,
                                                std::function<void()> showMainWindow)
{
    const QString id = QStringLiteral("onboarding");
    // An existing window is only brought forward; a new one is made and registered only when none
    // exists.
    auto* window = qobject_cast<OnboardingWindow*>(AuxWindows::find(id));
    if (!window) {
        window = new OnboardingWindow(prefs, defaults, OnboardingModel::major(), std::move(showMainWindow));
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Removes the registry entry when the window closes; with delete-on-close the window is
        // then destroyed.
        connect(window, &OnboardingWindow::closed, window, [id] { AuxWindows::remove(id); });
        AuxWindows::insert(id, window);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    }
    window->show();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    return window;
}

void OnboardingWindow::stopKeys()
{
    // keys_ makes removal happen once, whether from finish, closeEvent or the destructor.
    if (!keys_)
        return;
    qApp->removeEventFilter(this);
    keys_ = false;
}

void OnboardingWindow::finish()
{
    OnboardingModel::markSeen(defaults_, major_);
    stopKeys();
    // close runs closeEvent, which marks seen and stops keys again; those repeats only write the
    // same mark and find keys_ already false.
    close();
    if (showMainWindow_)
        showMainWindow_();
}

void OnboardingWindow::closeEvent(QCloseEvent* event)
{
    // Marking here means closing by the title bar button also counts as seen.
    OnboardingModel::markSeen(defaults_, major_);
    stopKeys();
    QWidget::closeEvent(event);
    // The closed signal fires only when the close went through, so a refused close leaves the
    // registry entry in place.
    if (event->isAccepted())
        Q_EMIT closed();
}

bool OnboardingWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Keys typed in other windows pass on unchanged.
    auto* target = qobject_cast<QWidget*>(watched);
    // Only key presses aimed at a widget inside this window are handled; returning true consumes
    // them.
    if (!target || target->window() != this)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        model_.next();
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
