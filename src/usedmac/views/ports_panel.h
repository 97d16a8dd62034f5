#pragma once

#include <QWidget>

class CoalescedCall;
class Notice;
class Rows;
class TextLabel;
class UsedMacModel;

// The ports step's panel: the charger and the number of USB devices, the devices plugged in since
// the first reading, the devices now attached, and a note that the list refreshes by itself.
class PortsPanel : public QWidget {
    Q_OBJECT
public:
    PortsPanel(UsedMacModel& model, QWidget* parent = nullptr);

    void refresh();

    Rows* rows() const { return rows_; }
    Notice* notice() const { return notice_; }
    TextLabel* devices() const { return devices_; }

private:
    UsedMacModel& model_;
    CoalescedCall* refreshLater_;
    Rows* rows_;
    Notice* notice_;
    TextLabel* devices_;
};
