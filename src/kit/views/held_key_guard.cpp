/*
 * Filters every application event for Return, Enter and Escape while the guard lives. Releases are
 * stamped wherever they go. A press aimed inside the dialog is swallowed if it counts as a repeat,
 * until one unrepeated press of that key is seen there; after that the key passes freely.
 */
#include "kit/views/held_key_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool answers(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

HeldKeyGuard::HeldKeyGuard(QWidget* dialog, QObject* parent) : QObject(parent), dialog_(dialog)
{
    QCoreApplication::instance()->installEventFilter(this);
}

HeldKeyGuard::~HeldKeyGuard()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool HeldKeyGuard::inDialog(QObject* receiver) const
{
    // Across window borders: a question the dialog opened counts as the dialog.
    for (auto* w = qobject_cast<QWidget*>(receiver); w; w = w->parentWidget())
        if (w == dialog_)
            return true;
    return false;
}

bool HeldKeyGuard::repeated(const QKeyEvent& press) const
{
    if (press.isAutoRepeat())
        return true;
    const auto release = released_.constFind(press.key());
    // A zero stamp never matches, so an event without a time stamp is never taken as a repeat.
    return press.timestamp() != 0 && release != released_.cend() && *release == press.timestamp();
}

bool HeldKeyGuard::eventFilter(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Once the dialog is gone the pointer is null and nothing is filtered.
    if (!answers(key->key()) || !dialog_)
        return false;
    if (type == QEvent::KeyRelease) {
        released_.insert(key->key(), key->timestamp());
        return false;
    }
    if (!inDialog(receiver) || fresh_.contains(key->key()))
        return false;
    if (repeated(*key))
        return true;
    fresh_.insert(key->key());
    return false;
}
