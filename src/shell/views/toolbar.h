#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
class CoalescedCall;
class PlainButton;
class Prefs;
class SymbolLabel;
class TextLabel;

// The strip above the main window's screen: back and forward in a glass capsule, the title of the
// screen, and rescan, live monitor and settings in a second capsule. The settings button opens the
// compact settings below itself while the preferences say so. It keeps no state: enabled states
// and the title follow the application state at every refresh.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    Toolbar(AppState& state, Prefs& prefs, QWidget* parent = nullptr);
    ~Toolbar() override;

    void refresh();

    enum Button { back, forward, rescan, monitor, settings };
    PlainButton* button(Button b) const;
    TextLabel* titleLabel() const { return title_; }
    // The settings popover while it is open; null otherwise.
    QWidget* settingsPopover() const { return popover_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Nav {
        PlainButton* button;
        SymbolLabel* symbol;
    };
    Nav makeButton(const QString& icon, const QString& help);
    void enable(const Nav& nav, bool enabled);
    void rescanAll();
    void followSettings();

    AppState& state_;
    Prefs& prefs_;
    QList<Nav> buttons_;
    TextLabel* title_;
    QPointer<QWidget> popover_;
    CoalescedCall* refreshLater_;
};
