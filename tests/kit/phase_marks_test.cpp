/*
 * Checks phaseMarks, which gives one mark per phase of a ScanProgress: done for finished phases,
 * running for unfinished phases that share the id of the first unfinished one, waiting for the
 * rest. markPhase fills the first and third fields with the id, leaves the second empty and gives
 * weight 1.
 */
#include "kit/phase_marks.h"

#include <gtest/gtest.h>

namespace {

ScanPhase markPhase(const char* id, bool finished)
{
    return ScanPhase{QString::fromLatin1(id), QString(), QString::fromLatin1(id), 1, finished};
}

} // namespace

// Marks depend only on each phase's finished flag and id, not on order, so a finished phase after
// the running one is still done.
TEST(PhaseMarks, TheFirstUnfinishedPhaseRuns)
{
    using M = PhaseMark;
    const struct {
        QList<ScanPhase> phases;
        QList<PhaseMark> marks;
    } cases[] = {
        {{}, {}},
        {{markPhase("caches", false), markPhase("logs", false), markPhase("trash", false)},
         {M::running, M::waiting, M::waiting}},
        {{markPhase("caches", true), markPhase("logs", false), markPhase("trash", false)},
         {M::done, M::running, M::waiting}},
        {{markPhase("caches", true), markPhase("logs", true)}, {M::done, M::done}},
        // Out of order: a later markPhase finished first.
        {{markPhase("size", false), markPhase("hash", true)}, {M::running, M::done}},
        // Two phases share the running id: both show the spinner.
        {{markPhase("a", true), markPhase("b", false), markPhase("b", false)},
         {M::done, M::running, M::running}},
    };
    for (const auto& c : cases) {
        ScanProgress progress;
        progress.phases = c.phases;
        EXPECT_EQ(phaseMarks(progress), c.marks);
    }
}
