#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

// Lets a background job hand at most one progress update per interval to the main thread.
// Safe to ask from any thread; measured on the monotonic clock.
class UIThrottle final {
public:
    using Clock = std::chrono::steady_clock;

    explicit UIThrottle(double intervalSeconds, std::function<Clock::time_point()> now = &Clock::now);
    UIThrottle(const UIThrottle&) = delete;
    UIThrottle& operator=(const UIThrottle&) = delete;

    // True when at least the interval has passed since the last true answer; the first call is true.
    bool ready();

    double interval() const { return interval_; }

private:
    const double interval_;
    const std::function<Clock::time_point()> now_;
    std::mutex lock_;
    std::optional<Clock::time_point> last_;
};
