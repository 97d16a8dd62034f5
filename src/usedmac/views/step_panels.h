#pragma once

#include "usedmac/used_step.h"
#include "usedmac/views/url_opener.h"

#include <QWidget>

class AppState;
class CoalescedCall;
class Monitor;
class Rows;
class UsedMacModel;

// What a step's panel is built from.
struct PanelContext {
    AppState& state;
    UsedMacModel& um;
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
