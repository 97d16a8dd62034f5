/*
 * Grants at most one true answer per interval: each true answer records the time, and the check
 * and the record share one lock, so two threads cannot both pass.
 */
#include "kit/ui_throttle.h"

UIThrottle::UIThrottle(double intervalSeconds, std::function<Clock::time_point()> now)
    : interval_(intervalSeconds), now_(std::move(now))
{
}

bool UIThrottle::ready()
{
    std::lock_guard guard(lock_);
    const Clock::time_point now = now_();
    if (last_ && std::chrono::duration<double>(now - *last_).count() < interval_)
        return false;
    last_ = now;
    return true;
}
