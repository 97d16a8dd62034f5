#pragma once

#include "shell/screen.h"
#include "ui/views/screen_registry.h"

#include <QPointer>
#include <QWidget>

class CoalescedCall;
class SaveFailureNotice;
class Sidebar;
class Toolbar;

// The whole content of the main window: the pastel background, the sidebar on the left and, to its
// right, the toolbar above the current screen; while the program's state could not be saved, a
// warning floats over the foot of the screen. The router builds exactly one screen view, afresh
// each time the application state's screen changes (on the next turn of the event loop), so a
// screen's own state starts over whenever it is entered; the view comes from the registry in the
// context (the screen's title alone when none is registered). Never narrower than 980 nor lower
// than 640.
class RootView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 980;
    static constexpr int kMinHeight = 640;

    // The context's models and registry outlive this view.
    explicit RootView(const ScreenContext& context, QWidget* parent = nullptr);

    Sidebar* sidebar() const { return sidebar_; }
    Toolbar* toolbar() const { return toolbar_; }
    // The warning that the program's state could not be saved; hidden while there is none.
    SaveFailureNotice* saveFailureNotice() const { return saveFailures_; }
    // The current screen's view, and the screen it was built for.
    QWidget* screenView() const { return screenView_; }
    Screen builtScreen() const { return built_; }

    // Builds the view for the state's screen now if it is not the one shown.
    void route();

    // The window gives the root its size; a screen taller than that scrolls inside itself, so a
    // window's scroll area never grows the root to the screen's preferred height.
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeNotice();

    ScreenContext context_;
    Sidebar* sidebar_;
    Toolbar* toolbar_;
    SaveFailureNotice* saveFailures_;
    QWidget* area_;
    QPointer<QWidget> screenView_;
    Screen built_ = Screen::home;
    CoalescedCall* routeLater_;
};
