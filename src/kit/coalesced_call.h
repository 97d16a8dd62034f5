#pragma once

#include <QObject>

#include <functional>

// Runs a function once on the next turn of the event loop, however many times it was requested
// before that turn: views bound to several models refresh once for a burst of changes, and never
// inside the handler of the control whose click caused the change. Main thread only.
class CoalescedCall : public QObject {
    Q_OBJECT
public:
    CoalescedCall(std::function<void()> call, QObject* parent);

    void request();
    bool pending() const { return pending_; }

private:
    void run();

    std::function<void()> call_;
    bool pending_ = false;
};
