#pragma once

#include <functional>

// Process-wide navigation hooks for cards shown on many screens. Main thread only.
namespace Nav {

// Set once by the application state; empty until then.
void setOpenValuation(std::function<void()> open);
// Opens the valuation screen; does nothing while no hook is set.
void openValuation();

} // namespace Nav
