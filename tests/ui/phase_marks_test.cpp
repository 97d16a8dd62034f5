/*
 * Checks that phaseMarks gives one mark per scan phase, in order. Finished phases are done, and
 * every phase sharing the id of the first unfinished phase runs. All other unfinished phases wait,
 * even when they come before a finished one. An empty phase list gives no marks.
 */
#include "ui/phase_marks.h"

#include <gtest/gtest.h>

namespace {

// Only the id and the finished flag vary between cases; the id fills both text fields and the
// fourth field is always 1.
ScanPhase phase(const char* id, bool finished)
{
    return ScanPhase{QString::fromLatin1(id), QString(), QString::fromLatin1(id), 1, finished};
}

} // namespace

TEST(PhaseMarks, TheFirstUnfinishedPhaseRuns)
{
    using M = PhaseMark;
    const struct {
        QList<ScanPhase> phases;
        QList<PhaseMark> marks;
    } cases[] = {
        {{}, {}},
        {{phase("caches", false), phase("logs", false), phase("trash", false)},
         {M::running, M::waiting, M::waiting}},
        {{phase("caches", true), phase("logs", false), phase("trash", false)},
         {M::done, M::running, M::waiting}},
        {{phase("caches", true), phase("logs", true)}, {M::done, M::done}},
        // Out of order: a later phase finished first.
        {{phase("size", false), phase("hash", true)}, {M::running, M::done}},
        // Two phases share the running id: both show the spinner.
        {{phase("a", true), phase("b", false), phase("b", false)}, {M::done, M::running, M::running}},
    };
    // A fresh ScanProgress per case keeps one case's phases out of the next.
    for (const auto& c : cases) {
        ScanProgress progress;
        progress.phases = c.phases;
        EXPECT_EQ(phaseMarks(progress), c.marks);
    }
}
