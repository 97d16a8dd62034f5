// The junk operations as the program runs them, for junk_ops.sh: a clean of every top-level item
// of a home's cache folder into the home's Trash, then the purge of what that clean moved, each
// timed from the request to the model saying it ended, with a 10 ms timer on the main thread that
// records how late it fires (the longest the window could not answer), during the action and over
// a quiet window of the same length after it.
//
//   junk_ops make HOME N     writes N items into HOME/.cache (every other one a folder with a file)
//   junk_ops run HOME        scans the caches, cleans them, purges; prints the figures
#include "clean/junk_model.h"
#include "main_thread_stall.h"
#include "platform/linux/json_defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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

int run(const QString& home)
{
    // The program's own store, so the clean's log entry and the scan's figure are written as they are
    // there.
    JsonDefaults defaults(home + QStringLiteral("/.config/Kelvaro/preferences.json"));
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
