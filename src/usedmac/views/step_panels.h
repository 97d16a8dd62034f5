#pragma once

#include "usedmac/used_step.h"
#include "usedmac/views/url_opener.h"

#include <QWidget>

class CoalescedCall;
class HealthModel;
class LockModel;
class Monitor;
class Navigation;
class Rows;
class UsedMacModel;
class UserDefaults;

// The models the inspection's screens show.
struct UsedMacModels {
    HealthModel& health;
    Navigation& navigation;
    UsedMacModel& um;
    LockModel& lock;
    Monitor* monitor;          // null: no live temperature, fan or load
    const UserDefaults& store; // the performance results the summary's sheet names
};

// What a step's panel is built from.
struct PanelContext {
    const UsedMacModels& models;
    UrlOpener open;
};

// The panel of a step on its card: the reading panels here, the hands-on tests' through
// handsOnPanel; null when the step has none. Panels only show the models and call them; each
// refreshes in place while it lives.
QWidget* stepPanel(UsedStep step, const PanelContext& context, QWidget* parent = nullptr);

// The thermal step's live CPU figures: load, temperature and fan, at every tick of the monitor.
class ThermalLive : public QWidget {
    Q_OBJECT
public:
    // m may be null: nothing is read then.
    explicit ThermalLive(Monitor* m, QWidget* parent = nullptr);

    void refresh();
    Rows* rows() const { return rows_; }

private:
    Monitor* m_;
    Rows* rows_;
    CoalescedCall* refreshLater_;
};
