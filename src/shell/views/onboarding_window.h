#pragma once

#include "shell/onboarding_model.h"

#include <QWidget>

#include <functional>

class OnboardingView;
class Prefs;
class UserDefaults;

// The first-run introduction's window: a fixed 720 × 500 window around the pages, with keyboard
// paging (Return, Enter and → go on, ← goes back, Escape closes) for as long as it is open. Every
// close records the version's first two parts as seen; Skip, Next on the last page and Escape
// also show the main window afterwards, closing it from its title bar does not.
class OnboardingWindow : public QWidget {
    Q_OBJECT
public:
    // major is the version to record; showMainWindow runs after Skip, Next on the last page and
    // Escape. The pages stand in the themed host of prefs: a new language or appearance redraws
    // them on the page shown.
    OnboardingWindow(Prefs& prefs, UserDefaults& defaults, QString major,
                     std::function<void()> showMainWindow, QWidget* parent = nullptr);

    // Fronts the open introduction, or opens one centred on the screen; it stands in the table of
    // auxiliary windows as "onboarding" while it is open and is deleted when it closes.
    static OnboardingWindow* showOrFront(Prefs& prefs, UserDefaults& defaults,
                                         std::function<void()> showMainWindow);
    ~OnboardingWindow() override;

    OnboardingModel& model() { return model_; }
    // Skip, Next on the last page, Escape: record, close, then show the main window.
    void finish();

Q_SIGNALS:
    // The window has closed (however that happened).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopKeys();

    OnboardingModel model_;
    UserDefaults& defaults_;
    QString major_;
    std::function<void()> showMainWindow_;
    bool keys_ = false;
};
