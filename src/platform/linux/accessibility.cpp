/*
 * Decides whether motion should be reduced. An override set through setReduceMotionOverride wins;
 * otherwise the GTK settings files are parsed for gtk-enable-animations, and the result is cached
 * for about a second. When neither file gives an answer, the result is false.
 */
#include "platform/accessibility.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QStandardPaths>

namespace {

std::optional<bool> g_override;

bool readDesktopSetting()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The GTK 4 file is tried before the GTK 3 one. A file that is missing, lacks the key or holds
    // an unrecognised value passes the question on to the next file.
    for (const char* rel : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"}) {
        QFile f(config + QLatin1StringView(rel));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // At most the first 64 KiB of each file is looked at.
        if (const auto answer = Accessibility::reduceMotionFromGtkSettings(f.read(qint64{64} * 1024)))
            return *answer;
    }
    return false;
}

} // namespace

namespace Accessibility {

std::optional<bool> reduceMotionFromGtkSettings(const QByteArray& ini)
{
    for (const QByteArray& raw : ini.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        // Section headers are not checked, so the key counts in whichever group it appears.
        if (eq < 0 || line.left(eq).trimmed() != "gtk-enable-animations")
            continue;
        const QByteArray value = line.mid(eq + 1).trimmed().toLower();
        // With animations off, motion is reduced. Any other value, such as "yes", lets the loop go
        // on to later lines.
        if (value == "false" || value == "0")
            return true;
        if (value == "true" || value == "1")
            return false;
    }
    return std::nullopt;
}

bool reduceMotion()
{
    if (g_override)
        return *g_override;
    // Main thread only; the file is read again at most once a second.
    static QElapsedTimer age;
    static bool cached = false;
    if (!age.isValid() || age.elapsed() > 1000) {
        cached = readDesktopSetting();
        age.start();
    }
    return cached;
}

void setReduceMotionOverride(std::optional<bool> reduce)
{
    g_override = reduce;
}

} // namespace Accessibility
