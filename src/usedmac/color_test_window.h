#pragma once

#include <functional>

// The full-screen colour test window, while one is open. The window registers how it closes itself
// (show the cursor again, order the window out); the application state owns one of these, so
// nothing about it is process-wide. Main thread only.
class ColorTestWindow {
public:
    // Registers the open window's closer; an empty function means none is open.
    void setCurrent(std::function<void()> close) { close_ = std::move(close); }
    bool isOpen() const { return static_cast<bool>(close_); }
    // Closes the open window, if any, and forgets it.
    void closeCurrent();

private:
    std::function<void()> close_;
};
