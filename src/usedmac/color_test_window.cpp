#include "usedmac/color_test_window.h"

#include <utility>

void ColorTestWindow::closeCurrent()
{
    // Forget it first: closing may register again or ask isOpen().
    std::function<void()> close = std::exchange(close_, {});
    if (close)
        close();
}
