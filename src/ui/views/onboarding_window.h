#pragma once

#include "ui/onboarding_model.h"

#include <QWidget>

#include <functional>

class OnboardingView;
class UserDefaults;

// The first-run introduction's window: a fixed 720 × 500 window around the pages, with keyboard
// paging (Return, Enter and → go on, ← goes back, Escape closes) for as long as it is open. Every
// close records the version's first two parts as seen; Skip, Next on the last page and Escape
// also show the main window afterwards, closing it from its title bar does not.
class OnboardingWindow : public QWidget {
    Q_OBJECT
public:
    // major is the version to record; showMainWindow runs after Skip, Next on the last page and
    // Escape.
    OnboardingWindow(UserDefaults& defaults, QString major, std::function<void()> showMainWindow,
                     QWidget* parent = nullptr);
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
