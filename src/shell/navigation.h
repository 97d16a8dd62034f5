#pragma once

#include "foundation/observable.h"
#include "foundation/shown_text.h"
#include "shell/health_tab.h"
#include "shell/screen.h"

#include <QList>

#include <functional>

// The screen the main window shows, with its back and forward history, the health screen's tab, and
// the line the screen's last action left. Publishes only these. Main thread only.
class Navigation final : public Observable {
    Q_OBJECT
public:
    // Called before the current screen gives way to target (from is still the current screen).
    using Leaving = std::function<void(Screen from, Screen target)>;

    using Observable::Observable;

    void setLeaving(Leaving leaving) { leaving_ = std::move(leaving); }

    Screen screen() const { return screen_; }
    // Shows target: the current screen goes onto the back history and the forward history is
    // emptied; nothing happens when target is already shown.
    void go(Screen target);
    // The toolbar's buttons: one step through the history, enabled while it is not empty.
    void goBack();
    void goForward();
    const QList<Screen>& back() const { return back_; }
    const QList<Screen>& fwd() const { return fwd_; }

    // What the valuation cards of every screen do: go to the valuation screen.
    void openValuation() { go(Screen::valuation); }

    HealthTab healthTab() const { return healthTab_; }
    void setHealthTab(HealthTab tab);

    // What the shown screen's last action said (an export's outcome): kept while the screen stays
    // shown, so a rebuild of the window's content after a switch of language shows it again in the
    // new one, and dropped when another screen is shown. Empty for none.
    const ShownText& note() const { return note_; }
    void setNote(ShownText note);

private:
    void leave(Screen target);
    void setScreen(Screen screen);

    Screen screen_ = Screen::home;
    HealthTab healthTab_ = HealthTab::overview;
    ShownText note_;
    QList<Screen> back_;
    QList<Screen> fwd_;
    Leaving leaving_;
};
