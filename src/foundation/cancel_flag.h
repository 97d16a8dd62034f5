#pragma once

#include <atomic>
#include <memory>

// Set by the owner of some work, polled by the work on its thread; once set it stays set.
class CancelFlag {
public:
    void set() { v_.store(true, std::memory_order_relaxed); }
    bool isSet() const { return v_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> v_{false};
};

using CancelFlagPtr = std::shared_ptr<CancelFlag>;
