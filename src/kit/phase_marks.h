#pragma once

#include "foundation/scan_progress.h"

#include <QList>

// What the phase list of a scan panel shows beside each phase: a check mark once it is finished,
// the spinner on the phase that runs now (the first unfinished one, matched by its id), a plain
// circle on those still waiting.
enum class PhaseMark { done, running, waiting };

QList<PhaseMark> phaseMarks(const ScanProgress& progress);
