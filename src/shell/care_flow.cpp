#include "shell/care_flow.h"

#include "clean/junk_model.h"
#include "health/health_model.h"
#include "shell/navigation.h"
#include "tools/tools_model.h"

#include <QTimer>

#include <algorithm>

CareFlow::CareFlow(Navigation& nav, JunkModel& junk, ToolsModel& tools, HealthModel& health, QObject* parent)
    : QObject(parent), nav_(nav), junk_(junk), tools_(tools), health_(health)
{
}

void CareFlow::later(int ms, std::function<void()> fn)
{
    if (schedule_)
        schedule_(ms, std::move(fn));
    else
        QTimer::singleShot(ms, this, std::move(fn));
}

// Checks ready now and every 0.5 s while this run is the newest, then runs then.
void CareFlow::waitUntil(std::uint64_t run, std::function<bool()> ready, std::function<void()> then)
{
    if (run != run_)
        return;
    if (ready()) {
        then();
        return;
    }
    later(500, [this, run, ready = std::move(ready), then = std::move(then)]() mutable {
        waitUntil(run, std::move(ready), std::move(then));
    });
}

void CareFlow::start()
{
    nav_.go(Screen::care);
    const std::uint64_t run = ++run_;
    junk_.startCare();
    const Flags flags = std::make_shared<std::array<bool, 5>>();
    const auto mark = [flags](int step) { (*flags)[step] = true; };

    // A scan that ends cancelled ends the step as a finished one does.
    if (!junk_.scanning())
        junk_.scanJunk();
    junk_.whenScanEnds([mark](bool) { mark(0); });

    ToolsModel* t = &tools_;
    if (t->fileScan() && !t->fileScanning())
        mark(1);
    else if (t->fileScanning())
        waitUntil(
            run, [t] { return !t->fileScanning(); }, [mark] { mark(1); });
    else
        t->scanFiles([mark] { mark(1); });

    if (t->appsLoading())
        waitUntil(
            run, [t] { return !t->appsLoading(); }, [mark] { mark(2); });
    else
        t->loadApps([mark] { mark(2); });

    later(300, [this, run, mark] {
        if (run != run_)
            return;
        tools_.relistStartup();
        mark(3);
    });
    later(400, [this, run, mark] {
        if (run == run_)
            health_.rescan([mark] { mark(4); });
    });
    later(500, [this, run, flags] { reveal(run, flags); });
}

// One turn of a run's step timer: shows the first step not yet shown once its job ended, and the
// results once all five are shown.
void CareFlow::reveal(std::uint64_t run, const Flags& flags)
{
    if (run != run_ || junk_.careStage() != CareStage::scanning)
        return;
    const std::array<bool, 5>& shown = junk_.careDone();
    const auto next = std::find(shown.cbegin(), shown.cend(), false);
    if (next == shown.cend()) {
        junk_.showCareResults();
        return;
    }
    const int step = int(next - shown.cbegin());
    if ((*flags)[step])
        junk_.setCareDone(step);
    later(900, [this, run, flags] { reveal(run, flags); });
}
