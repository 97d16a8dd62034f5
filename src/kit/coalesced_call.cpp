/*
 * request sets a pending flag and queues run only once. run clears the flag before calling, so the
 * call itself can request again.
 */
#include "kit/coalesced_call.h"

CoalescedCall::CoalescedCall(std::function<void()> call, QObject* parent)
    : QObject(parent), call_(std::move(call))
{
}

void CoalescedCall::request()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &CoalescedCall::run, Qt::QueuedConnection);
}

void CoalescedCall::run()
{
    pending_ = false;
    call_();
}
