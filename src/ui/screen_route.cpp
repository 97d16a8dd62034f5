/*
 * Maps the health screen's tab-picker positions to HealthTab values and back, in the order
 * HealthTabs::allCases gives.
 */
#include "ui/screen_route.h"

#include <algorithm>

namespace ScreenRoute {

QStringList tabTitles()
{
    QStringList titles;
    for (HealthTab tab : HealthTabs::allCases())
        titles.append(HealthTabs::title(tab));
    return titles;
}

int tabIndex(HealthTab tab)
{
    const auto& all = HealthTabs::allCases();
    const auto it = std::find(all.begin(), all.end(), tab);
    // A tab absent from allCases maps to position 0.
    return it == all.end() ? 0 : int(it - all.begin());
}

HealthTab tabAt(int index)
{
    const auto& all = HealthTabs::allCases();
    // Any position outside the list, such as -1, gives the overview tab.
    if (index < 0 || index >= int(all.size()))
        return HealthTab::overview;
    return all[size_t(index)];
}

} // namespace ScreenRoute
