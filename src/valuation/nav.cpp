/*
 * Keeps one hook in a function-local static made on first use; setting replaces it, and opening
 * calls it only when set.
 */
#include "valuation/nav.h"

namespace {

std::function<void()>& openValuationHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

namespace Nav {

void setOpenValuation(std::function<void()> open)
{
    openValuationHook() = std::move(open);
}

void openValuation()
{
    if (const auto& hook = openValuationHook())
        hook();
}

} // namespace Nav
