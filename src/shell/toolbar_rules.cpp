/*
 * Picks the toolbar title from the screen, health tab and care stage, and computes the grey level
 * of a toolbar symbol for either theme.
 */
#include "shell/toolbar_rules.h"

#include "foundation/lang.h"

#include <algorithm>

namespace ToolbarRules {

QString title(Screen screen, HealthTab tab, CareStage stage)
{
    if (screen == Screen::care) {
        // A stage outside these four cases leaves the switch and falls through to the screen's own
        // title.
        switch (stage) {
        case CareStage::idle:
            return L("Chăm sóc máy");
        case CareStage::scanning:
            return L("Đang quét");
        case CareStage::results:
            return L("Kết quả");
        case CareStage::done:
            return L("Hoàn tất");
        }
    }
    if (screen == Screen::health)
        return tab == HealthTab::overview ? L("Pin & SSD") : HealthTabs::title(tab);
    return Screens::title(screen);
}

qreal symbolGrey(bool enabled, bool dark)
{
    const qreal light = enabled ? 0.25 : 0.72;
    return dark ? std::min(0.94, (1 - light) * 0.84 + 0.14) : light;
}

} // namespace ToolbarRules
