#pragma once

#include <QList>
#include <QWidget>

class CoalescedCall;
class Pill;
class UsedMacModel;

// The trackpad step's panel: the area to try the gestures in and one pill per gesture, ticked once
// it has been seen. The gestures themselves are caught by the step's event filter.
class TrackpadPanel : public QWidget {
    Q_OBJECT
public:
    TrackpadPanel(UsedMacModel& model, QWidget* parent = nullptr);

    void refresh();

    QWidget* area() const { return area_; }
    const QList<Pill*>& pills() const { return pills_; }

    // The gestures in pill order, with their labels in the interface language.
    struct Action {
        QString name;
        QString label;
    };
    static QList<Action> actions();

private:
    UsedMacModel& model_;
    CoalescedCall* refreshLater_;
    QWidget* area_;
    QList<Pill*> pills_;
};
