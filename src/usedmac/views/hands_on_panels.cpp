#include "usedmac/views/hands_on_panels.h"

// No hands-on panel is built yet: the step card shows its guide and result buttons alone.
QWidget* handsOnPanel(UsedStep step, UsedMacModel& model, QWidget* parent)
{
    Q_UNUSED(step);
    Q_UNUSED(model);
    Q_UNUSED(parent);
    return nullptr;
}
