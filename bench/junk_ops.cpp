// The junk operations as the program runs them, for junk_ops.sh: a clean of every top-level item
// of a home's cache folder into the home's Trash, then the purge of what that clean moved, each
// timed from the request to the model saying it ended, with a 10 ms timer on the main thread that
// records how late it fires (the longest the window could not answer), during the action and over
// a quiet window of the same length after it.
//
//   junk_ops make HOME N     writes N items into HOME/.cache (every other one a folder with a file)
//   junk_ops run HOME        scans the caches, cleans them, purges; prints the figures
#include "clean/junk_model.h"
#include "platform/user_defaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

bool writeFile(const QString& path, int bytes)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray body(bytes, 'c');
    const bool ok = ::write(fd, body.constData(), std::size_t(body.size())) == body.size();
    ::close(fd);
    return ok;
}

int make(const QString& home, int count)
{
    const QString cache = home + QStringLiteral("/.cache");
    if (!QDir().mkpath(cache))
        return 1;
    for (int i = 0; i < count; ++i) {
        const QString item = cache + QStringLiteral("/app-%1").arg(i, 5, 10, QLatin1Char('0'));
        const bool ok = i % 2 == 0 ? writeFile(item + QStringLiteral(".bin"), 2048 + i % 4096)
                                   : QDir().mkdir(item) && writeFile(item + QStringLiteral("/data"), 4096);
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(item));
            return 1;
        }
    }
    return 0;
}

// How late a 10 ms timer on this thread fires: every lateness while an action runs.
struct Stall {
    QTimer timer;
    QElapsedTimer since;
    std::vector<qint64> late;

    Stall()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            late.push_back(std::max<qint64>(0, since.elapsed() - 10));
            since.restart();
        });
    }
    // Runs `request` (what it does on this thread counts too) and turns the event loop until
    // `until` says the action ended.
    void during(const std::function<void()>& request, const std::function<bool()>& until)
    {
        late.clear();
        since.start();
        timer.start();
        request();
        while (!until())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        timer.stop();
        late.push_back(std::max<qint64>(0, since.elapsed() - 10));
    }
    void idleFor(qint64 ms)
    {
        during([] {}, [end = QDeadlineTimer(ms)] { return end.hasExpired(); });
    }
    qint64 worst() const { return late.empty() ? 0 : *std::max_element(late.begin(), late.end()); }
    qint64 p99() const
    {
        if (late.empty())
            return 0;
        std::vector<qint64> sorted = late;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    }
    // "NAME_max_ms A NAME_p99_ms B NAME_first_ms C NAME_last_ms D": the first takes the request's
    // own work on this thread, the last the handling of the result.
    void print(const char* name) const
    {
        const auto ll = [](qint64 v) { return static_cast<long long>(v); };
        std::printf("%s_max_ms %lld %s_p99_ms %lld %s_first_ms %lld %s_last_ms %lld ", name, ll(worst()),
                    name, ll(p99()), name, ll(late.empty() ? 0 : late.front()), name,
                    ll(late.empty() ? 0 : late.back()));
    }
};

int run(const QString& home)
{
    MemoryDefaults defaults;
    JunkModel model(Cleaner{JunkLayout::forXdg(XdgDirs::read(home, QProcessEnvironment()))}, defaults);
    model.setConfirm([](const JunkModel::Question&) { return true; });
    model.system().purgePauseMs = 0;
    Stall stall;
    QElapsedTimer clock;

    bool scanned = false;
    stall.during([&] { model.scanJunk([&] { scanned = true; }); }, [&] { return scanned; });
    model.setSelectedKinds({JunkKind::caches});
    const JunkCategory* caches = model.category(JunkKind::caches);
    const qsizetype items = caches ? caches->items.size() : 0;

    // Each action beside a quiet window of its own length: the machine's own lateness.
    clock.start();
    stall.during([&] { model.cleanSelected(false); }, [&] { return !model.cleaning(); });
    const qint64 cleanMs = clock.elapsed();
    const int moved = model.lastClean() ? model.lastClean()->trashedCount : 0;
    stall.print("clean_stall");
    // The scan that follows a clean runs off this thread too, but is not part of the clean.
    stall.during([] {}, [&] { return !model.scanning(); });
    stall.print("rescan_stall");
    stall.idleFor(cleanMs);
    stall.print("clean_idle");

    clock.restart();
    stall.during([&] { model.purgeLastClean(); }, [&] { return !model.purging(); });
    const qint64 purgeMs = clock.elapsed();
    stall.print("purge_stall");
    stall.idleFor(purgeMs);
    stall.print("purge_idle");

    std::printf("\nitems %lld moved %d\n", static_cast<long long>(items), moved);
    std::printf("clean_ms %lld purge_ms %lld\n", static_cast<long long>(cleanMs),
                static_cast<long long>(purgeMs));
    std::printf("message %s\n", qPrintable(model.purgeMsg()));
    return moved == items && items > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"make")
        return make(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == u"run")
        return run(args[2]);
    std::fprintf(stderr, "junk_ops make HOME N | junk_ops run HOME\n");
    return 2;
}
