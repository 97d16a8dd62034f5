/*
 * Turns application-wide key, mouse, wheel and gesture events into readings for the keyboard and
 * trackpad steps. StepEventFilters::install creates the filter for a step, installs it on the
 * application and returns a token; remove(token) deletes that filter, and the destructor deletes
 * any left. KeyboardFilter maps each key to a code through KeyMap, records it, and stops ordinary
 * keys outside text fields. TrackpadFilter names clicks, scrolls and pinches and records them
 * without ever stopping the event.
 */
#include "usedmac/views/step_event_filters.h"

#include "usedmac/key_map.h"
#include "usedmac/used_mac_model.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {

const QString kMainWindow = QStringLiteral("kelvaro.main");
constexpr quint32 kEvdevOffset = 8; // X11 and Wayland key codes are the Linux input codes plus 8

bool isTextInput(const QWidget* w)
{
    // Any widget with input methods enabled also counts as text input, so typing into it is never
    // recorded.
    return w && (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
                 qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                 w->testAttribute(Qt::WA_InputMethodEnabled));
}

} // namespace

// --- Keyboard

KeyboardFilter::KeyboardFilter(UsedMacModel* model) : model_(model) {}

quint16 KeyboardFilter::macCode(const QKeyEvent& event)
{
    const quint32 scan = event.nativeScanCode();
    // Scan codes above 8 are taken as offset codes and mapped through fromEvdev, e.g. 38 becomes
    // 30; 0 or other small codes fall back to the Qt key.
    if (scan > kEvdevOffset)
        return KeyMap::fromEvdev(scan - kEvdevOffset);
    return KeyMap::fromQtKey(event.key());
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // Widgets only: the window object sees the same key first and hands it on.
    if (!watched->isWidgetType())
        return false;
    if (isTextInput(QApplication::focusWidget()))
        return false;
    if (!model_)
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    // Only widgets in the window whose object name is kMainWindow are tested; keys in other
    // windows pass untouched.
    if (widget->window()->objectName() != kMainWindow)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Control combinations pass through unrecorded, so shortcuts keep working.
    if (key->modifiers() & Qt::ControlModifier)
        return false;
    // Modifier keys are recorded on both press and release, since each changes the modifier state;
    // other keys are recorded on press only.
    const bool flagChange = KeyMap::isModifierKey(key->key());
    if (event->type() == QEvent::KeyRelease && !flagChange)
        return false;
    model_->recordKey(macCode(*key));
    // Ordinary keys return true, so the widget does not act on them during the test; modifier
    // events continue on.
    return !flagChange;
}

// --- Trackpad

TrackpadFilter::TrackpadFilter(UsedMacModel* model) : model_(model) {}

bool TrackpadFilter::eventFilter(QObject*, QEvent* event)
{
    if (!model_)
        return false;
    QStringList actions;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Control with a left click counts as a right click.
        if (mouse->button() == Qt::LeftButton)
            actions.append(mouse->modifiers() & Qt::ControlModifier ? QStringLiteral("right")
                                                                    : QStringLiteral("click"));
        else if (mouse->button() == Qt::RightButton)
            actions.append(QStringLiteral("right"));
        else
            return false;
        // A left double-click records two actions: the click (or right) and then double.
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton)
            actions.append(QStringLiteral("double"));
        break;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const bool fromPad =
            wheel->pointingDevice() && wheel->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
        // A wheel event counts as precise when it carries pixel deltas or comes from a touchpad,
        // so a plain mouse wheel with only angle deltas is not counted.
        const bool precise = !wheel->pixelDelta().isNull() || fromPad;
        const QPointF delta =
            !wheel->pixelDelta().isNull() ? QPointF(wheel->pixelDelta()) : QPointF(wheel->angleDelta()) / 8.0;
        // Angle deltas come in eighths of a degree, hence the division by 8; a movement must
        // exceed 1 on either axis, so a pixel delta of (0, 3) counts and (0, 1) does not.
        if (precise && (std::abs(delta.x()) > 1.0 || std::abs(delta.y()) > 1.0))
            actions.append(QStringLiteral("scroll"));
        break;
    }
    case QEvent::NativeGesture:
        if (static_cast<QNativeGestureEvent*>(event)->gestureType() == Qt::ZoomNativeGesture)
            actions.append(QStringLiteral("pinch"));
        break;
    default:
        return false;
    }
    // A handled event that yields no action still records an empty string.
    if (actions.isEmpty())
        model_->recordTrackpad(QString());
    for (const QString& action : actions)
        model_->recordTrackpad(action);
    // The filter never consumes an event, so clicks and scrolls still reach the widgets.
    return false;
}

// --- Installing

StepEventFilters::~StepEventFilters()
{
    for (QObject* filter : std::as_const(filters_))
        delete filter;
}

int StepEventFilters::install(UsedStep step, UsedMacModel* model)
{
    QObject* filter = nullptr;
    if (step == UsedStep::keyboard)
        filter = new KeyboardFilter(model);
    else if (step == UsedStep::trackpad)
        filter = new TrackpadFilter(model);
    // The token is taken even when no filter is made, so each call returns a new number; removing
    // such a token finds nothing and deletes a null pointer.
    const int token = next_++;
    if (filter && qApp) {
        qApp->installEventFilter(filter);
        filters_.insert(token, filter);
    } else {
        delete filter;
    }
    return token;
}

void StepEventFilters::remove(int token)
{
    delete filters_.take(token); // removes itself from the application
}
