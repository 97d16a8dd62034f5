#pragma once

#include <memory>
#include <mutex>

// Set by a screen, polled by a background job; once set it stays set.
class CancelFlag {
public:
    void set()
    {
        std::lock_guard guard(lock_);
        v_ = true;
    }
    bool isSet() const
    {
        std::lock_guard guard(lock_);
        return v_;
    }

private:
    mutable std::mutex lock_;
    bool v_ = false;
};

using CancelFlagPtr = std::shared_ptr<CancelFlag>;
