/*
 * When the report variable names a path, polls every 100 ms for the first visible, exposed
 * top-level window, then writes a report on what the program loaded and exits with a status.
 * armFromEnvironment owns the polling timer and its deadline; finish runs at most once, because
 * the timer is stopped before it is called. finish makes the multimedia back end load before it
 * reads the process's memory map, so the check for a mapped multimedia plug-in sees it.
 * mappedFiles only parses text, so it can be run on any maps text without a live process.
 */
#include "shell/first_window_probe.h"

#include "foundation/lang.h"
#include "platform/file_write.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QMediaFormat>
#include <QSet>
#include <QTimer>
#include <QWindow>

namespace {

// 100 ms between checks, so the 20 s deadline allows about 200 checks; kNoReport is the exit
// status used when the report file cannot be written.
constexpr int kPollMs = 100;
constexpr qint64 kGiveUpMs = 20000;
constexpr int kNoReport = 5;

// The first match in topLevelWindows() order wins; popups, tool tips and other window types are
// skipped because type() must equal Window or Dialog exactly.
QWindow* firstShownWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = w->type();
        if ((type == Qt::Window || type == Qt::Dialog) && w->isVisible() && w->isExposed())
            return w;
    }
    return nullptr;
}

// One line per piece not found; the multimedia check passes when any mapped path contains
// "/plugins/multimedia/".
QStringList missingPieces(const QStringList& mapped)
{
    QStringList missing;
    if (!QImageReader::supportedImageFormats().contains("svg"))
        missing << QStringLiteral("missing: the SVG image plug-in");
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans")))
        missing << QStringLiteral("missing: the font Noto Sans");
    bool media = false;
    for (const QString& f : mapped)
        media = media || f.contains(QLatin1String("/plugins/multimedia/"));
    if (!media)
        missing << QStringLiteral("missing: a multimedia back end");
    return missing;
}

// The report lists the window, the language, each missing piece, then every mapped file. An
// unreadable maps file gives an empty list, so the multimedia back end is then reported missing.
void finish(const QString& reportPath, QWindow* window)
{
    // Asking for the decodable formats loads the multimedia back end.
    (void)QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
    QFile maps(QStringLiteral("/proc/self/maps"));
    const QStringList mapped = maps.open(QIODevice::ReadOnly)
                                   ? FirstWindowProbe::mappedFiles(QString::fromUtf8(maps.readAll()))
                                   : QStringList();
    const QStringList missing = missingPieces(mapped);

    QStringList lines;
    lines << QStringLiteral("window %1 %2x%3 on %4")
                 .arg(window->objectName(), QString::number(window->width()),
                      QString::number(window->height()), QGuiApplication::platformName());
    lines << QStringLiteral("interface %1, English table %2 with %3 entries")
                 .arg(Lang::en() ? QStringLiteral("English") : QStringLiteral("Vietnamese"),
                      Lang::tablePath(), QString::number(Lang::table().size()));
    lines << missing << mapped;
    // A failed write exits with 5 even when pieces are missing; otherwise 0 means nothing was
    // missing and 3 means at least one piece was.
    if (!FileWrite::writeReplacing(reportPath, (lines.join(u'\n') + u'\n').toUtf8()))
        QCoreApplication::exit(kNoReport);
    else
        QCoreApplication::exit(missing.isEmpty() ? 0 : 3);
}

} // namespace

namespace FirstWindowProbe {

// The timer is a child of app and lives with it. clock is copied into the slot, so elapsed()
// counts from the moment of arming, not from the first timeout.
bool armFromEnvironment(QGuiApplication& app)
{
    const QString reportPath = qEnvironmentVariable(kVariable);
    if (reportPath.isEmpty())
        return false;
    auto* timer = new QTimer(&app);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, &app, [timer, clock, reportPath] {
        if (QWindow* window = firstShownWindow()) {
            timer->stop();
            finish(reportPath, window);
        } else if (clock.elapsed() > kGiveUpMs) {
            timer->stop();
            (void)FileWrite::writeReplacing(reportPath, "no window shown within 20 s\n");
            QCoreApplication::exit(4);
        }
    });
    timer->start(kPollMs);
    return true;
}

// A line's path starts at its first '/', so anonymous mappings such as "[heap]" are skipped. For
// example, "7f00-7f10 r-xp 00000000 08:01 1234 /usr/lib/libQt6Core.so.6" gives
// "/usr/lib/libQt6Core.so.6". The ".so" test also matches versioned names. A library mapped in
// several segments is listed once, at its first line.
QStringList mappedFiles(const QString& maps)
{
    QStringList files;
    QSet<QString> seen;
    for (const QStringView line : QStringView(maps).split(u'\n')) {
        // address perms offset dev inode path
        const qsizetype slash = line.indexOf(u'/');
        if (slash < 0)
            continue;
        const QString path = line.mid(slash).toString();
        const bool library = path.contains(QLatin1String(".so"));
        const bool font = path.endsWith(QLatin1String(".ttf")) || path.endsWith(QLatin1String(".otf")) ||
                          path.endsWith(QLatin1String(".ttc"));
        // Mappings of files removed from disk carry the " (deleted)" suffix and are left out.
        if ((library || font) && !path.endsWith(QLatin1String(" (deleted)")) && !seen.contains(path)) {
            seen.insert(path);
            files << path;
        }
    }
    return files;
}

} // namespace FirstWindowProbe
