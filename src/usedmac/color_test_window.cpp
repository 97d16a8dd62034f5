#include "usedmac/color_test_window.h"

#include <utility>

namespace {

std::function<void()>& current()
{
    static std::function<void()> close;
    return close;
}

} // namespace

namespace ColorTestWindow {

void setCurrent(std::function<void()> close)
{
    current() = std::move(close);
}

bool isOpen()
{
    return static_cast<bool>(current());
}

void closeCurrent()
{
    // Forget it first: closing may register again or ask isOpen().
    std::function<void()> close = std::exchange(current(), {});
    if (close)
        close();
}

} // namespace ColorTestWindow
