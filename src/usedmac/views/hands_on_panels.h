#pragma once
#include "usedmac/used_step.h"
class HealthModel;
class QWidget;
class UsedMacModel;
// The hands-on test's panel for `step`, or nullptr when the step has none.
QWidget* handsOnPanel(UsedStep step, UsedMacModel& model, const HealthModel& health, QWidget* parent);
