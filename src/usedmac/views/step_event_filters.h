#pragma once

#include "usedmac/step_filters.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class UsedMacModel;

// The keyboard step's application event filter. Keys count only when they reach the main window
// ("kelvaro.main") while no text input has focus, and never with Command (Ctrl here). A modifier
// key's press and release are its flag changes: recorded and passed on; every other recorded key
// press is swallowed. Key codes stay in memory only.
class KeyboardFilter final : public QObject {
    Q_OBJECT
public:
    explicit KeyboardFilter(UsedMacModel* model);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The Mac key code of a key event: from its scan code where the platform gives one, else from
    // its Qt key.
    static quint16 macCode(const QKeyEvent& event);

private:
    QPointer<UsedMacModel> model_;
};

// The trackpad step's application event filter, over every window of the program: clicks
// (Ctrl+click is the right click), double clicks, precise two-finger scrolls and pinches. It never
// swallows an event.
class TrackpadFilter final : public QObject {
    Q_OBJECT
public:
    explicit TrackpadFilter(UsedMacModel* model);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<UsedMacModel> model_;
};

// Installs the keyboard and trackpad filters on the application while their step is shown.
class StepEventFilters final : public StepFilters {
public:
    ~StepEventFilters() override;
    int install(UsedStep step, UsedMacModel* model) override;
    void remove(int token) override;

private:
    QHash<int, QObject*> filters_;
    int next_ = 1;
};
