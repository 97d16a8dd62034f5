#pragma once

#include <functional>

// The full-screen colour test window, while one is open. The window registers how it closes itself
// (show the cursor again, order the window out); main thread only.
namespace ColorTestWindow {

// Registers the open window's closer; an empty function means none is open.
void setCurrent(std::function<void()> close);
bool isOpen();
// Closes the open window, if any, and forgets it.
void closeCurrent();

} // namespace ColorTestWindow
