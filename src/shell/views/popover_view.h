#pragma once

#include "ui/dashboard_figures.h"

#include <QList>
#include <QWidget>

#include <functional>

class AlertLines;
class AppState;
class BigRing;
class CapsuleButton;
class CoalescedCall;
class GreenButton;
class HealthWatch;
class Hairline;
class Monitor;
class SaveFailureNotice;
class TextButton;
class TextLabel;
class UserDefaults;

// The menu-bar popover: the score with a verdict, the alert lines and the warning that the program's
// state could not be saved, live figures, a short status list, the quick
// clean and open buttons, the last message and a footer with settings and quit, the maker's site
// under them.
// It observes the application state and the live monitor and refreshes its pieces in place while
// shown; hidden, it does no work until it is shown again.
class PopoverView : public QWidget {
    Q_OBJECT
public:
    // What the host does for the popover's buttons (each closes the popover first).
    struct Actions {
        std::function<void()> openApp;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    // defaults holds the day of the last care run; monitor may be null (its figures stay at zero).
    // watch gives the alert lines under the score (none without one).
    PopoverView(AppState& state, Monitor* monitor, const UserDefaults& defaults, Actions actions,
                HealthWatch* watch = nullptr, QWidget* parent = nullptr);

    void refresh();
    // Refreshes when a change came while hidden; the host calls it before measuring the popover.
    void refreshIfStale();
    void showFigures(const DashboardFigures& d, const LiveFigures& live);

    // One small figure card and one status line, as the view lays them out.
    struct MiniCard {
        QWidget* card;
        TextLabel* label;
        TextLabel* value;
    };
    struct StatusRow {
        QWidget* row;
        Hairline* divider; // above the row; null for the first
        TextLabel* label;
        TextLabel* value;
    };
    const QList<MiniCard>& miniCards() const { return minis_; }
    const QList<StatusRow>& statusRows() const { return rows_; }
    TextLabel* verdictLabel() const { return verdict_; }
    GreenButton* quickCleanButton() const { return quickClean_; }
    TextLabel* messageLabel() const { return message_; }
    AlertLines* alertLines() const { return alerts_; }
    SaveFailureNotice* saveFailureNotice() const { return saveFailures_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    void changed();
    QWidget* makeMini();
    StatusRow makeRow(QWidget* list);
    void runAction(const std::function<void()>& action);

    AppState& state_;
    Monitor* monitor_;
    const UserDefaults& defaults_;
    Actions actions_;
    CoalescedCall* refreshLater_;
    bool stale_ = false;

    BigRing* ring_;
    TextLabel* verdict_;
    TextLabel* careLine_;
    QList<MiniCard> minis_;
    QList<StatusRow> rows_;
    GreenButton* quickClean_;
    TextLabel* message_;
    AlertLines* alerts_ = nullptr;
    SaveFailureNotice* saveFailures_ = nullptr;
};
