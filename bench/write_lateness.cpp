// How late the main thread answers while the program's stores write their files, for
// write_lateness.sh (which runs it beside a writer that syncs a large file on the same disk): the
// Light/Dark choice (the preferences file), a junk scan and a clean through the junk model (the
// last figure and the clean log, in the same file) and the day's first scan (the history file).
// Each action is timed from its request until its result was handled on the main thread, then a
// quiet window of the same length gives the machine's own lateness.
//
//   write_lateness DIR [ROUNDS]   makes its files under DIR (emptied first); ROUNDS of each (10)
#include "clean/junk_model.h"
#include "health/health_report.h"
#include "main_thread_stall.h"
#include "monitor/history_store.h"
#include "platform/linux/json_defaults.h"
#include "shell/prefs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The lateness of every round of one action, and of the quiet windows beside them.
struct Figures {
    explicit Figures(const char* name) : name(name) {}

    const char* name;
    std::vector<qint64> during;
    std::vector<qint64> quiet;
    int rounds = 0;

    void add(Stall& stall, const std::function<void()>& request, const std::function<bool()>& until)
    {
        QElapsedTimer clock;
        clock.start();
        stall.during(request, until);
        during.insert(during.end(), stall.late.begin(), stall.late.end());
        stall.idleFor(clock.elapsed());
        quiet.insert(quiet.end(), stall.late.begin(), stall.late.end());
        ++rounds;
    }
    void print() const
    {
        const auto ll = [](qint64 v) { return static_cast<long long>(v); };
        std::printf("%-24s rounds %2d   during: worst %4lld ms, 99th %3lld ms   quiet: worst %4lld ms, 99th "
                    "%3lld ms\n",
                    name, rounds, ll(Stall::worstOf(during)), ll(Stall::p99Of(during)),
                    ll(Stall::worstOf(quiet)), ll(Stall::p99Of(quiet)));
    }
};

// A window of ms after the request, for what a request does on this thread and what it posts.
std::function<bool()> after(qint64 ms)
{
    return [end = QDeadlineTimer(ms)] { return end.hasExpired(); };
}

bool makeCache(const QString& home, int items)
{
    const QString cache = home + QStringLiteral("/.cache");
    if (!QDir().mkpath(cache))
        return false;
    for (int i = 0; i < items; ++i) {
        QFile f(cache + QStringLiteral("/item-%1.bin").arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, 'c')) != 4096)
            return false;
    }
    return true;
}

HealthReport scannedDrive()
{
    HealthReport r = HealthReport::placeholder();
    r.ssd.totalBytes = 1'000'000'000'000;
    r.ssd.freeBytes = 400'000'000'000;
    return r;
}

int run(const QString& dir, int rounds)
{
    QDir(dir).removeRecursively();
    const QString home = dir + QStringLiteral("/home");
    JsonDefaults defaults(home + QStringLiteral("/.config/Kelvaro/preferences.json"));
    Prefs prefs(defaults, nullptr, nullptr);
    HistoryStore history(HistoryStore::fileInDataHome(home + QStringLiteral("/.local/share")));
    JunkModel junk(Cleaner{JunkLayout::forXdg(XdgDirs::read(home, QProcessEnvironment()))}, defaults);
    junk.setConfirm([](const JunkModel::Question&) { return true; });
    junk.setSelectedKinds({JunkKind::caches});
    // A year of days already kept, as a history in use holds.
    const QDateTime start = QDateTime::currentDateTime().addDays(-365);
    for (int d = 0; d < 365; ++d)
        history.recordIfNeeded(scannedDrive(), start.addDays(d));

    Stall stall;
    Figures look{"setting (Light/Dark)"};
    Figures scan{"junk scan (its figure)"};
    Figures clean{"clean (its log entry)"};
    Figures firstScan{"day's first scan"};
    for (int r = 0; r < rounds; ++r) {
        look.add(
            stall, [&] { prefs.setLook(r % 2 == 0 ? AppLook::dark : AppLook::light); }, after(100));
        if (!makeCache(home, 200)) {
            std::fprintf(stderr, "cannot write the cache under %s\n", qPrintable(home));
            return 1;
        }
        bool scanned = false;
        scan.add(
            stall, [&] { junk.scanJunk([&] { scanned = true; }); }, [&] { return scanned; });
        clean.add(
            stall, [&] { junk.cleanSelected(false); }, [&] { return !junk.cleaning(); });
        // The scan a clean leaves due runs off this thread; it is not timed.
        while (junk.scanning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        firstScan.add(
            stall, [&] { history.recordIfNeeded(scannedDrive(), QDateTime::currentDateTime().addDays(r)); },
            after(100));
    }
    for (const Figures* f : {&look, &scan, &clean, &firstScan})
        f->print();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "write_lateness DIR [ROUNDS]\n");
        return 2;
    }
    return run(args[1], args.size() == 3 ? args[2].toInt() : 10);
}
