/*
 * Checks the event filters the used-Mac model installs while its keyboard or trackpad step is
 * shown. The filters are shared with the model through FilterRig; entering a step with go installs
 * one, and entering another step or the start screen removes it. Key events sent to the main
 * window are recorded by key code and swallowed, while text fields, shortcuts, releases and other
 * windows let them through. Trackpad gestures are recorded from any window and still delivered.
 * Once the needed keys or enough actions are seen, the step passes.
 */
#include "../hands_on_fakes.h"
#include "../used_mac_fakes.h"

#include "usedmac/key_map.h"
#include "usedmac/views/step_event_filters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A focusable widget that counts the keys and clicks that reach it.
class Target : public QWidget {
public:
    // Strong focus lets the target hold keyboard focus, so key events reach it like a real key cap
    // area.
    Target() { setFocusPolicy(Qt::StrongFocus); }
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        ++keys;
        // Accepting the event lets deliver tell whether the event got here or was stopped by a
        // filter.
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
    void mousePressEvent(QMouseEvent* e) override
    {
        ++clicks;
        e->accept();
    }
};

// The main window with a target and a text field, and another window of the program.
struct Windows {
    QWidget main;
    Target* target = new Target;
    QLineEdit* note = new QLineEdit;
    QWidget other;
    Target* otherTarget = new Target;

    Windows()
    {
        // The two windows differ only by object name, so the filter can tell the main window from
        // another window of the program.
        main.setObjectName(QStringLiteral("kelvaro.main"));
        auto* column = new QVBoxLayout(&main);
        column->addWidget(target);
        column->addWidget(note);
        other.setObjectName(QStringLiteral("kelvaro.settings"));
        (new QVBoxLayout(&other))->addWidget(otherTarget);
        main.show();
        other.show();
        // The main window is made active and the target given focus, so the cases start with the
        // same focus.
        QApplication::setActiveWindow(&main);
        target->setFocus();
    }
};

struct FilterRig {
    FakeMachine machine;
    // The same filters object is held by the model after setFilters, so the model can add and
    // remove its monitors.
    std::shared_ptr<StepEventFilters> filters = std::make_shared<StepEventFilters>();
    UsedMacModel model{machine.readers()};
    FilterRig() { model.setFilters(filters); }
};

// As the platform sends them: a modifier key's own flag is not yet set on its press and still set
// on its release (the event's modifiers() then tell the state after it).
QKeyEvent key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, quint32 scan = 0,
              const QString& text = {})
{
    // The native virtual key and native modifiers are 0; only the scan code goes with the Qt key
    // and modifiers.
    return QKeyEvent(type, qtKey, mods, scan, 0, 0, text);
}

// Sends the event and tells whether it reached the receiver.
bool deliver(QObject* to, QEvent& e)
{
    // The flag is cleared first, so true means a receiver accepted the event and false means a
    // filter stopped it.
    e.setAccepted(false);
    QApplication::sendEvent(to, &e);
    return e.isAccepted();
}

} // namespace

// In each case the event is sent to the target, the note or the other window; the test checks
// which key code was recorded and whether the event reached its receiver.
TEST(KeyboardFilter, RecordsKeysOfTheMainWindowOnly)
{
    struct Case {
        const char* name;
        std::function<QKeyEvent()> event;
        bool toOther;
        bool textFocus;
        std::optional<quint16> recorded;
        bool reaches;
    };
    const Case cases[] = {
        {"letter", [] { return key(QEvent::KeyPress, Qt::Key_A); }, false, false, 0, false},
        {"scan code of the A position on another layout",
         [] { return key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, 30 + 8); }, false, false, 0, false},
        {"space", [] { return key(QEvent::KeyPress, Qt::Key_Space); }, false, false, 49, false},
        {"key release of a letter", [] { return key(QEvent::KeyRelease, Qt::Key_A); }, false, false,
         std::nullopt, true},
        {"shortcut with Command", [] { return key(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier); }, false,
         false, std::nullopt, true},
        {"Command key pressed", [] { return key(QEvent::KeyPress, Qt::Key_Control); }, false, false,
         std::nullopt, true},
        {"Command key released", [] { return key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier); },
         false, false, 59, true},
        {"Shift pressed", [] { return key(QEvent::KeyPress, Qt::Key_Shift); }, false, false, 56, true},
        {"Caps Lock", [] { return key(QEvent::KeyPress, Qt::Key_CapsLock); }, false, false, 57, true},
        {"typing in the note", [] { return key(QEvent::KeyPress, Qt::Key_A, {}, 0, QStringLiteral("a")); },
         false, true, std::nullopt, true},
        {"another window", [] { return key(QEvent::KeyPress, Qt::Key_A); }, true, false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        Windows w;
        FilterRig r;
        r.model.go(UsedStep::keyboard);
        if (c.textFocus)
            w.note->setFocus();
        // Guards the case setup: only the note cases move focus away from the target.
        ASSERT_EQ(QApplication::focusWidget() == w.note, c.textFocus) << c.name;
        QKeyEvent e = c.event();
        QWidget* to = c.textFocus ? static_cast<QWidget*>(w.note) : c.toOther ? w.otherTarget : w.target;
        EXPECT_EQ(deliver(to, e), c.reaches) << c.name;
        EXPECT_EQ(r.model.keysSeen(), c.recorded ? QSet<quint16>{*c.recorded} : QSet<quint16>()) << c.name;
    }
}

TEST(KeyboardFilter, CountsOnlyMapKeysAndPassesTheStepWhileInstalled)
{
    Windows w;
    FilterRig r;
    r.model.go(UsedStep::keyboard);
    // The keypad key is recorded but is not on the map, so it adds to keysSeen without counting as
    // tried.
    QKeyEvent keypad = key(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, 84 + 8); // KEY_KP2
    deliver(w.target, keypad);
    EXPECT_EQ(r.model.keysSeen().size(), 1);
    EXPECT_EQ(KeyMap::triedCount(r.model.keysSeen()), 0);

    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) {
        QKeyEvent e = key(QEvent::KeyPress, k);
        deliver(w.target, e);
    }
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) {
        // The step passes only with the last digit, the 36th alphanumeric key.
        EXPECT_EQ(r.model.rec(UsedStep::keyboard).result, StepResult::none);
        QKeyEvent e = key(QEvent::KeyPress, k);
        deliver(w.target, e);
    }
    EXPECT_EQ(r.model.rec(UsedStep::keyboard).result, StepResult::pass);
    // Every recorded key was swallowed, so none reached the target.
    EXPECT_EQ(w.target->keys, 0);

    // Leaving removes the filter: keys reach the window again and are not recorded.
    r.model.go(UsedStep::trackpad);
    const int seen = int(r.model.keysSeen().size());
    QKeyEvent after = key(QEvent::KeyPress, Qt::Key_F5);
    // After leaving, F5 reaches the window and adds nothing to keysSeen.
    EXPECT_TRUE(deliver(w.target, after));
    EXPECT_EQ(int(r.model.keysSeen().size()), seen);
}

TEST(TrackpadFilter, RecordsGesturesInAnyWindowAndPassesThemOn)
{
    // A touchpad device, so wheel and gesture events can come from a touchpad instead of the
    // primary pointer.
    QPointingDevice pad(QStringLiteral("pad"), 42, QInputDevice::DeviceType::TouchPad,
                        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 3);
    const QPointF at(5, 5);
    struct Case {
        const char* name;
        std::function<QEvent*()> event;
        QSet<QString> recorded;
    };
    // Mouse events are built with the pressed button as both button and buttons.
    const auto mouse = [at](QEvent::Type t, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return new QMouseEvent(t, at, at, at, b, b, m);
    };
    const auto wheel = [at](QPoint pixels, QPoint angle, const QPointingDevice* dev) {
        return new QWheelEvent(at, at, pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false,
                               Qt::MouseEventNotSynthesized, dev);
    };
    const Case cases[] = {
        {"click", [&] { return mouse(QEvent::MouseButtonPress, Qt::LeftButton); }, {"click"}},
        {"Control-click",
         [&] { return mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier); },
         {"right"}},
        {"right button", [&] { return mouse(QEvent::MouseButtonPress, Qt::RightButton); }, {"right"}},
        {"double click",
         [&] { return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton); },
         {"click", "double"}},
        {"Control-double-click",
         [&] { return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::ControlModifier); },
         {"right", "double"}},
        {"precise scroll",
         [&] { return wheel(QPoint(0, 3), QPoint(0, 24), QPointingDevice::primaryPointingDevice()); },
         {"scroll"}},
        {"touchpad scroll without pixels", [&] { return wheel(QPoint(), QPoint(0, 16), &pad); }, {"scroll"}},
        {"tiny precise scroll", [&] { return wheel(QPoint(1, -1), QPoint(8, -8), &pad); }, {}},
        {"mouse wheel",
         [&] { return wheel(QPoint(), QPoint(0, 120), QPointingDevice::primaryPointingDevice()); },
         {}},
        {"pinch",
         [&] { return new QNativeGestureEvent(Qt::ZoomNativeGesture, &pad, 2, at, at, at, 0.1, QPointF()); },
         {"pinch"}},
        {"rotation",
         [&] { return new QNativeGestureEvent(Qt::RotateNativeGesture, &pad, 2, at, at, at, 5, QPointF()); },
         {}},
    };
    for (const Case& c : cases) {
        Windows w;
        FilterRig r;
        r.model.go(UsedStep::trackpad);
        std::unique_ptr<QEvent> e(c.event());
        // Events go to the other window, so recording does not depend on the main window.
        QApplication::sendEvent(w.otherTarget, e.get());
        QSet<QString> expected;
        for (const QString& s : c.recorded)
            expected.insert(s);
        EXPECT_EQ(r.model.tp(), expected) << c.name;
    }

    // Clicks still reach the program's own buttons, and the step passes on the fourth action.
    Windows w;
    FilterRig r;
    r.model.go(UsedStep::trackpad);
    std::unique_ptr<QEvent> click(mouse(QEvent::MouseButtonPress, Qt::LeftButton));
    QApplication::sendEvent(w.target, click.get());
    // The click is recorded and still reaches the target, so the program's buttons stay usable
    // during the step.
    EXPECT_EQ(w.target->clicks, 1);
    for (QEvent* e : {static_cast<QEvent*>(mouse(QEvent::MouseButtonDblClick, Qt::LeftButton)),
                      static_cast<QEvent*>(mouse(QEvent::MouseButtonPress, Qt::RightButton))}) {
        QApplication::sendEvent(w.target, e);
        delete e;
    }
    // Click, double click and right click give three kinds of action, one short of passing.
    EXPECT_EQ(r.model.rec(UsedStep::trackpad).result, StepResult::none);
    std::unique_ptr<QEvent> scroll(wheel(QPoint(0, 4), QPoint(0, 30), &pad));
    QApplication::sendEvent(w.target, scroll.get());
    // The scroll is the fourth kind, which passes the step.
    EXPECT_EQ(r.model.rec(UsedStep::trackpad).result, StepResult::pass);
}

TEST(StepEventFilters, OneFilterPerEntryAndNoneAfterLeaving)
{
    Windows w;
    FilterRig r;
    r.model.go(UsedStep::keyboard);
    // Entering the step twice still installs just one monitor.
    r.model.go(UsedStep::keyboard);
    EXPECT_EQ(r.model.monitors().size(), 1);
    QKeyEvent e = key(QEvent::KeyPress, Qt::Key_B);
    deliver(w.target, e);
    // Key B is recorded as code 11.
    EXPECT_EQ(r.model.keysSeen(), QSet<quint16>{11});
    // Opening the start screen removes every monitor, so the next key reaches the window and is
    // not recorded.
    r.model.openStart();
    EXPECT_TRUE(r.model.monitors().isEmpty());
    QKeyEvent again = key(QEvent::KeyPress, Qt::Key_C);
    EXPECT_TRUE(deliver(w.target, again));
    EXPECT_EQ(r.model.keysSeen(), QSet<quint16>{11});
}
