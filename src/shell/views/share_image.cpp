/*
 * Names, places and writes the share image of a health report. save checks the score first, then
 * the folder. It then picks an unused file name from the translated base and renders the card to
 * it. Every message it returns is built when read.
 */
#include "shell/views/share_image.h"

#include "foundation/lang.h"
#include "health/health_report.h"
#include "platform/xdg_dirs.h"
#include "report/views/exporter.h"
#include "report/views/share_card.h"

#include <QDir>
#include <QFileInfo>

namespace ShareImage {

QString baseName(std::int64_t score)
{
    return baseNameFrom(L("Kelvaro-%@-diem.png", score));
}

QString baseNameFrom(QString name)
{
    return Exporter::safeFileBase(std::move(name), QStringLiteral("Kelvaro"), true);
}

QString desktopFolder(const XdgDirs& places)
{
    const QString folder = places.userDirs.value(QStringLiteral("DESKTOP"));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

ShownText save(const HealthReport& report, const QString& folder,
               const std::function<void(const QString& path)>& reveal)
{
    // No image of a score that nothing was read for.
    const std::optional<std::int64_t> score = report.knownScore();
    // The unread text depends on whether a battery is present; that flag is captured now so the
    // text can be rebuilt later in another language.
    if (!score)
        return ShownText(
            [present = report.battery.present] { return HealthReport::unreadScoreText(present); });
    if (folder.isEmpty())
        return {};
    const QString target = Exporter::uniqueURL(folder, baseName(*score), QStringLiteral("png"));
    ShareCard card(report);
    if (target.isEmpty())
        return ShownText([] { return L("Không tạo được ảnh"); });
    if (const WriteResult written = Exporter::writePNG(card, target, 2.0, true, true); !written)
        return ShownText([written] { return L("Không tạo được ảnh: %@", written.reason()); });
    // The file is revealed only after a successful write and only when a reveal callback was
    // given.
    if (reveal)
        reveal(target);
    return ShownText([] { return L("Đã lưu ảnh ra Desktop"); });
}

} // namespace ShareImage
