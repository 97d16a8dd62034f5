/*
 * Gives one mark per phase, in order: a first pass finds the id of the first unfinished phase, and
 * a second pass marks each phase against it.
 */
#include "kit/phase_marks.h"

#include <optional>

QList<PhaseMark> phaseMarks(const ScanProgress& progress)
{
    std::optional<QString> running;
    for (const ScanPhase& phase : progress.phases) {
        if (!phase.finished) {
            running = phase.id;
            break;
        }
    }
    QList<PhaseMark> marks;
    for (const ScanPhase& phase : progress.phases) {
        if (phase.finished)
            marks.append(PhaseMark::done);
        else if (running && phase.id == *running)
            marks.append(PhaseMark::running);
        else
            marks.append(PhaseMark::waiting);
    }
    return marks;
}
