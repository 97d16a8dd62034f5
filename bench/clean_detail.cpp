// The clean detail sheet over 20,000 old downloads, opened from the clean screen as the user opens
// it: opening (showDetail set, the screen's refresh, the sheet built, shown and painted), closing
// ("Xong": the sheet gone), and one download's box ticked (the sheet's own work, then with the screen
// behind it refreshed and repainted). Medians of RUNS rounds; resident memory before the first
// opening, with the sheet open and after it closed. Offscreen, main thread.
//
//   clean_detail [downloads] [runs]      (defaults 20000 and 9)
#include "clean/views/clean_detail.h"
#include "clean/cleaner.h"
#include "clean/views/clean_view.h"
#include "foundation/lang.h"
#include "kit/item_list_model.h"
#include "kit/views/sheet.h"
#include "platform/accessibility.h"
#include "platform/user_defaults.h"
#include "shell/app_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads the VmRSS line of /proc/self/status, e.g. "VmRSS:   51234 kB": mid(6) and trimmed() leave
// "51234 kB", and the first word gives 51234 KiB. Returns -1 when the file cannot be opened or has
// no such line.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Takes the vector by value, so sorting leaves the caller's samples in their order of measurement.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this picks the upper of the two middle values: with 4 samples, index 2. An
    // empty vector gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

// Files of a few kilobytes, last modified 400 days ago.
bool writeDownloads(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    // 400 days is 34,560,000 seconds before now. The same time is used for both access and
    // modification, which futimens takes in that order.
    const timespec old{std::time(nullptr) - std::time_t(400) * 86'400, 0};
    const timespec times[2] = {old, old};
    const QByteArray body(4096, 'd');
    for (int i = 0; i < count; ++i) {
        const QByteArray path = QFile::encodeName(
            folder + QStringLiteral("/Hợp đồng %1 - bản cuối.pdf").arg(i, 5, 10, QLatin1Char('0')));
        // O_TRUNC rewrites a file left from an earlier run instead of appending to it. The file is
        // readable only by its owner.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        // Sizes cycle by i % 3 through 1365, 2730 and 4096 bytes. A write of zero bytes or an
        // error counts as failure.
        const bool written = ::write(fd, body.constData(), std::size_t(body.size() * (1 + i % 3) / 3)) > 0;
        ::futimens(fd, times);
        ::close(fd);
        if (!written)
            return false;
    }
    return true;
}

// Pumps the event loop, at most 10 ms per pass, until done() holds. It gives up with false after
// 120,000 ms, so a stuck scan or sheet ends the run instead of hanging it.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 120'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Accessibility::setReduceMotionOverride(true);
    Lang::setEn(false);
    // A non-numeric or non-positive argument gives 0 or less from toInt and is clamped to 1. For
    // example, "abc" gives one download.
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20'000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 9;

    // The folder and every download in it are removed when home goes out of scope at the end of
    // main.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelvaro-detail-XXXXXX"));
    if (!home.isValid() || !writeDownloads(home.path() + QStringLiteral("/Downloads"), count)) {
        std::fprintf(stderr, "could not write the downloads under %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    MemoryDefaults defaults;
    AppState state{HealthReport::placeholder(), nullptr,
                   Cleaner{JunkLayout::forXdg(XdgDirs::read(home.path(), QProcessEnvironment())), true},
                   [] { return HealthReport::placeholder(); }, defaults};
    // The files were just written: the model's clock runs 400 days ahead, so that they are old
    // downloads by their change time too, which no program can set back.
    state.junkModel().system().now = [later = QDateTime::currentDateTime().addDays(400)] { return later; };
    bool scanned = false;
    // The scan reports its end through the callback. waitFor keeps the event loop running so that
    // report can arrive.
    state.scanJunk([&] { scanned = true; });
    if (!waitFor([&] { return scanned; })) {
        std::fprintf(stderr, "the scan did not end\n");
        return 1;
    }
    const JunkCategory* downloads = state.junkModel().category(JunkKind::downloads);
    if (!downloads || downloads->items.size() != count) {
        std::fprintf(stderr, "the scan found %lld downloads, not %d\n",
                     downloads ? static_cast<long long>(downloads->items.size()) : 0LL, count);
        return 1;
    }
    // The middle download (index 10,000 of 20,000) is the one ticked in every round.
    const QString oneDownload = downloads->items[count / 2].url;

    CleanView screen(state.navigation(), state.junkModel(), state.health());
    screen.resize(980, 640);
    screen.show();
    // Lets the screen lay out and paint first, so the baseline memory already includes the screen
    // behind the sheet.
    QCoreApplication::processEvents();
    const long before = residentKiB();
    long open = 0;

    std::vector<double> opening, closing, tick, tickAndScreen;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        // The clock starts before showDetail is set, so the opening time covers the screen's
        // refresh and building the sheet as well as showing it.
        state.setShowDetail(true);
        // The guarded pointer becomes null once the sheet is deleted, which the check after
        // closing relies on.
        QPointer<Sheet> sheet;
        waitFor([&] {
            sheet = screen.window()->findChild<Sheet*>();
            return sheet && sheet->isVisible();
        });
        // One more pass after the sheet turns visible, so its first paint is inside the opening
        // time.
        QCoreApplication::processEvents();
        opening.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (r == 0)
            open = residentKiB();

        ItemListModel& list = *qobject_cast<CleanDetail*>(sheet->content())->listModel();
        if (!list.find(oneDownload) || !list.find(oneDownload)->checkable) {
            std::fprintf(stderr, "the sheet shows no box for %s\n", qPrintable(oneDownload));
            return 1;
        }
        // Five tick-untick pairs per round, so each tick series holds 5 × runs samples (45 by
        // default).
        for (int t = 0; t < 5; ++t) {
            clock.restart();
            // Only the list's own work is timed here. The check below confirms the tick reached
            // the state before the clock stops counting anything else.
            list.setTicked(oneDownload, true);
            tick.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (!state.pickedDownloads().contains(oneDownload)) {
                std::fprintf(stderr, "the tick did not reach the model\n");
                return 1;
            }
            // Flushes the work the tick posted outside any timed span, so it does not land in the
            // untick's figure.
            QCoreApplication::processEvents();
            clock.restart();
            list.setTicked(oneDownload, false);
            QCoreApplication::processEvents();
            // This figure is the untick plus the event processing after it, which takes in the
            // screen's refresh and repaint. The box ends unticked, so each round starts from the
            // same state.
            tickAndScreen.push_back(double(clock.nsecsElapsed()) / 1e6);
        }

        clock.restart();
        sheet->finish(QStringLiteral("done"));
        // processEvents does not run deleteLater deletions here, so they are sent explicitly.
        // Without this the QPointer would stay set and the close check would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        closing.push_back(double(clock.nsecsElapsed()) / 1e6);
        // A closed sheet must be both deleted and no longer flagged in the state.
        if (sheet || state.showDetail()) {
            std::fprintf(stderr, "the sheet did not close\n");
            return 1;
        }
        QCoreApplication::processEvents();
    }
    // Taken after every round has closed its sheet, to compare with the reading before the first
    // opening.
    const long after = residentKiB();
    std::printf("%d downloads, median of %d rounds (%zu ticks)\n", count, runs, tick.size());
    std::printf("open:                  %8.2f ms\n", median(opening));
    std::printf("close:                 %8.2f ms\n", median(closing));
    std::printf("one tick (the sheet):  %8.3f ms\n", median(tick));
    std::printf("one tick and screen:   %8.3f ms\n", median(tickAndScreen));
    std::printf("resident: %.1f MB before, %.1f MB with the sheet open, %.1f MB after %d closings\n",
                double(before) / 1024, double(open) / 1024, double(after) / 1024, runs);
    return 0;
}
