/*
 * Turns the tools model's values into the texts, button states, badges and row choices that the
 * large-file, uninstall and startup screens draw, as plain functions grouped in three namespaces.
 * Each function reads only its arguments, plus one static table and AppTools' folder lists, so a
 * view may call them on every redraw and in any order. Translatable lines go through L with the
 * values to fill in, sizes through fmtGB, and names and paths from the disk through shownName
 * before they are joined into a line.
 */
#include "tools/tools_rules.h"

#include "foundation/formatting.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"
#include "foundation/text_tools.h"

namespace BigFilesRules {

const QList<Chip>& chips()
{
    // Thresholds in decimal bytes, so "1 GB" is 10^9; built once on first call, so the returned
    // reference stays valid for the rest of the run.
    static const QList<Chip> table = {
        {100'000'000, QStringLiteral("100 MB")},
        {500'000'000, QStringLiteral("500 MB")},
        {1'000'000'000, QStringLiteral("1 GB")},
    };
    return table;
}

QString subtitle(bool scanning, int progress, std::optional<int> scannedFiles)
{
    // Scanning is checked before the count, so a rescan shows live progress rather than the
    // previous total.
    if (scanning)
        return L("Đang quét thư mục của bạn… %@ file (chỉ đọc)", vnInt(progress));
    if (scannedFiles)
        return L("Đã quét %@ file trong thư mục của bạn · bỏ qua Thư viện, app, Ảnh, iCloud và thư mục ẩn",
                 vnInt(*scannedFiles));
    return L("Tìm file chiếm nhiều chỗ và bản sao giống hệt nhau");
}

ScanButton scanButton(bool hasScan, bool scanning)
{
    // Before the first result and during any scan the button is filled, not ghost, and only its
    // title differs; e.g. hasScan false and scanning false gives "Quét ngay". Only a finished
    // result with no scan running gives the ghost "Quét lại".
    if (!hasScan || scanning)
        return {scanning ? L("Đang quét…") : L("Quét ngay"), false};
    return {L("Quét lại"), true};
}

std::optional<QString> listText(bool hasScan, bool scanning, bool listEmpty)
{
    // Without a result there are no rows, so the card says either that a scan runs or how to start
    // one; once a result exists, text appears only for an empty list.
    if (!hasScan)
        return scanning ? L("Đang quét…") : L("Bấm Quét ngay để tìm file lớn. {app} chỉ đọc, không xoá gì.");
    if (listEmpty)
        return L("Không có file nào lớn hơn ngưỡng này.");
    return std::nullopt;
}

QString countLine(qsizetype files, std::int64_t bytes)
{
    return L("%@ file · %@", files, fmtGB(bytes));
}

std::optional<QString> unreadableNamesLine(int count)
{
    // Zero or a negative count gives no line at all.
    if (count <= 0)
        return std::nullopt;
    return L("Bỏ qua %@ file hoặc thư mục có tên không đọc được (không phải UTF-8): không liệt kê, không "
             "tìm trùng.",
             count);
}

ButtonText trashLargeButton(int count, std::int64_t bytes)
{
    // Only the count decides whether the button is enabled; bytes are only shown.
    if (count > 0)
        return {L("Đưa %@ file (%@) vào Thùng rác", count, fmtGB(bytes)), true};
    return {L("Chọn file để xoá"), false};
}

QString dupSummary(qsizetype groups, std::int64_t freeable)
{
    // With no groups the freeable amount is not shown.
    if (groups == 0)
        return L("Không có file trùng.");
    return L("%@ nhóm trùng · có thể giải phóng tối đa %@", groups, fmtGB(freeable));
}

QString groupHeader(qsizetype files, std::int64_t size)
{
    return L("%@ bản giống hệt · %@ mỗi bản", files, fmtGB(size));
}

QString hashText(const QString& hash)
{
    // Only the first 10 characters of the hash are kept, then an ellipsis.
    return QStringLiteral("SHA-256 ") + hash.left(10) + QStringLiteral("…");
}

ButtonText trashDupButton(qsizetype count, std::int64_t bytes, bool moving)
{
    // While a move runs the button is disabled whatever the count.
    if (moving)
        return {movingLine(count), false};
    if (count > 0)
        return {L("Đưa %@ bản trùng (%@) vào Thùng rác", count, fmtGB(bytes)), true};
    return {L("Chọn bản trùng để xoá"), false};
}

QString movingLine(qsizetype count)
{
    // The count is unused; every count gives the same text.
    Q_UNUSED(count);
    return L("Đang kiểm tra lại và đưa bản trùng vào Thùng rác…");
}

} // namespace BigFilesRules

namespace UninstallRules {

QString subtitle(bool loading, qsizetype apps, std::optional<int> unused)
{
    if (loading)
        return L("Đang đọc danh sách ứng dụng…");
    if (!unused)
        return L("%@ ứng dụng · chưa rõ lần dùng · gỡ sạch cả file đi kèm", apps);
    return L("%@ ứng dụng · %@ app lâu không dùng (> 90 ngày) · gỡ sạch cả file đi kèm", apps, *unused);
}

QString emptyList(bool loading, bool filterUnused, qsizetype apps, std::optional<int> unused,
                  const QStringList& folders)
{
    if (loading)
        return QString();
    // With zero applications listed the filter's wording is skipped and the text falls through to
    // "none found".
    if (filterUnused && apps > 0)
        return unused
                   ? L("Không có app nào lâu không dùng (> 90 ngày).")
                   : L("Không đọc được lần dùng cuối của ứng dụng nào, nên chưa rõ app nào lâu không dùng.");
    if (folders.isEmpty())
        return L("Không tìm thấy ứng dụng nào.");
    // The folders on a line of their own.
    return L("Không tìm thấy ứng dụng nào.") + u'\n' +
           L("{app} tìm trong: %@.", folders.join(QStringLiteral(", ")));
}

QList<AppEntry> shownApps(const QList<AppEntry>& apps, bool filterUnused, const QDateTime& now)
{
    // Without the filter the list comes back as given.
    if (!filterUnused)
        return apps;
    QList<AppEntry> out;
    for (const AppEntry& a : apps)
        if (a.lastUsed && a.lastUsed->secsTo(now) / 86400 >= 91)
            out.append(a);
    return out;
}

Status statusLine(std::optional<AppBlock::Kind> block, bool inHomeApps, std::optional<qint64> unusedDays)
{
    // Every block kind except running returns a line without warning that tells why; running falls
    // through to the last-use text.
    if (block) {
        switch (*block) {
        case AppBlock::Kind::system:
        case AppBlock::Kind::apple:
            return {L("App hệ thống · không gỡ"), false};
        case AppBlock::Kind::noIdentifier:
            return {inHomeApps ? L("App của bạn · lỗi đọc mã") : L("Lỗi đọc mã · không gỡ"), false};
        case AppBlock::Kind::self:
            return {L("Chính {app} · không gỡ"), false};
        case AppBlock::Kind::outsideAppFolder:
            return {L("Ngoài thư mục app · không gỡ"), false};
        case AppBlock::Kind::running:
            break; // removable once it has quit: its last use is what the row tells
        }
    }
    // Example: 0 or less reads "used today", 45 reads "45 days ago" without warning, and 91 or
    // more warns, matching the 91-day cut in shownApps.
    if (!unusedDays)
        return {L("Chưa rõ lần dùng"), false};
    if (*unusedDays <= 0)
        return {L("Dùng hôm nay"), false};
    if (*unusedDays <= 90)
        return {L("Dùng %@ ngày trước", *unusedDays), false};
    return {L("Lâu không dùng · %@ ngày", *unusedDays), true};
}

QString idLine(const QString& bundleId, const QString& version)
{
    QStringList parts;
    // Each part is added only when it is not empty, so a missing one leaves no stray separator.
    if (!bundleId.isEmpty())
        parts.append(shownName(bundleId));
    if (!version.isEmpty())
        parts.append(u'v' + shownName(version));
    return parts.join(QStringLiteral(" · "));
}

QString metaLine(std::int64_t size, const std::optional<QDateTime>& lastUsed)
{
    // Without a last-used date the line says the last use is unknown instead of showing a date.
    const QString used = lastUsed
                             ? L("dùng lần cuối %@",
                                 fmt(QStringLiteral("dd/MM/yyyy"), QStringLiteral("yMMMd")).format(*lastUsed))
                             : L("chưa rõ lần dùng");
    return L("App %@ · %@", fmtGB(size), used);
}

QString displayName(const QString& name)
{
    QString shown = shownName(name);
    // Example: a 30-character name keeps its first 27 characters, drops trailing spaces so the
    // ellipsis never follows a space, then adds "…", so the result never passes 28 characters.
    if (charCount(shown) <= 28)
        return shown;
    QString cut = firstChars(shown, 27);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QStringLiteral("…");
}

ButtonText uninstallButton(const QString& name, std::int64_t total, bool running, bool blocked)
{
    // A running application keeps the button enabled even when blocked, since pressing it asks to
    // quit; otherwise the button is enabled only when not blocked.
    if (running)
        return {L("Thoát app để gỡ"), true};
    return {L("Gỡ %@ · %@", displayName(name), fmtGB(total)), !blocked};
}

bool userData(const Leftover& l)
{
    // True when the leftover's folder is one of AppTools' user-data folders; leftoverLine then
    // adds a warning.
    return AppTools::userDataDirs().contains(l.dir);
}

QString leftoverLine(const Leftover& l, const QString& folderShown)
{
    QString line = AppTools::libDirLabel(l.dir) + QStringLiteral(" · ") + shownName(folderShown);
    if (userData(l))
        line += L(" · có thể chứa dữ liệu của bạn");
    return line;
}

QString noLeftovers(std::optional<AppBlock::Kind> block, const QString& bundleId)
{
    // A running application gets only a dash, since its leftovers are not shown yet.
    if (block == AppBlock::Kind::running)
        return QStringLiteral("—");
    // The Library is searched only for an application that may be removed.
    if (block || bundleId.isEmpty())
        return L("Không tìm file đi kèm vì app này không gỡ được.");
    return L("Không tìm thấy file đi kèm khớp chính xác mã %@.", shownName(bundleId));
}

QString removedLine(const QString& name, qsizetype trashed, const QList<ShownText>& skipped)
{
    const QString moved = L("Đã gỡ %@: %@ mục vào Thùng rác", name, trashed);
    // Only the first skipped item's reason is shown. Example: 3 trashed and 2 skipped gives the
    // moved part, "2 mục bỏ qua" with the first reason, then "(và 1 mục khác)".
    if (skipped.isEmpty())
        return moved + u'.';
    QString line = moved + L(" · %@ mục bỏ qua: %@", skipped.size(), skipped.first().text());
    if (skipped.size() > 1)
        line += L(" (và %@ mục khác)", skipped.size() - 1);
    return line;
}

Level resultLevel(const UninstallResult& result)
{
    // A refusal or any recorded error makes the line a warning.
    return !result.blocked && result.errors.isEmpty() ? Level::ok : Level::warn;
}

} // namespace UninstallRules

namespace StartupRules {

QString subtitle(qsizetype active, qsizetype user)
{
    return L("%@ mục tự chạy · bạn tắt/bật được %@ mục · tắt không xoá gì", active, user);
}

QString sectionTitle(StartupScope scope, qsizetype count)
{
    return title(scope) + QStringLiteral(" · ") + QString::number(count);
}

Dot dot(const StartupItem& item)
{
    // Disabled is off; enabled and loaded is running; enabled but not loaded is waiting.
    if (!item.enabled)
        return Dot::off;
    return item.loaded ? Dot::running : Dot::waiting;
}

QString stateWord(const StartupItem& item)
{
    // Checked in order: disabled, loaded, runs at load, otherwise scheduled.
    if (!item.enabled)
        return L("Đã tắt");
    if (item.loaded)
        return L("Đang chạy");
    if (item.runAtLoad)
        return L("Tự chạy");
    return L("Theo lịch");
}

QList<Badge> badges(const StartupItem& item, bool pinned)
{
    QList<Badge> out;
    // A pin replaces the unknown-source badge; the Apple and driver badges are added
    // independently, so a row can carry up to three badges.
    if (pinned)
        out.append({L("Dịch vụ quan trọng · đã ghim"), Level::ok});
    else if (item.isUnknownSource())
        out.append({L("Tự cài / chưa rõ nguồn — cân nhắc trước khi tắt"), Level::warn});
    if (item.label.startsWith(QStringLiteral("com.apple.")))
        out.append({QStringLiteral("Apple"), Level::warn});
    if (item.isDriver())
        out.append({L("Driver/phần cứng — cẩn thận"), Level::warn});
    return out;
}

Action action(const StartupItem& item, bool pinned)
{
    // A non-editable item is locked even when pinned; a pin locks only an enabled item, so a
    // pinned disabled item can still be turned on.
    if (!item.editable())
        return Action::lock;
    if (item.enabled && pinned)
        return Action::pinnedLock;
    return item.enabled ? Action::turnOff : Action::turnOn;
}

QString secondLine(const StartupItem& item, const QString& programShown)
{
    QString line = shownName(item.label);
    // Whether to append is decided by the item's own program, while the text appended is the shown
    // form passed in.
    if (!item.program.isEmpty())
        line += QStringLiteral(" · ") + shownName(programShown);
    return line;
}

QString secondLineHelp(const StartupItem& item)
{
    // The tooltip falls back to the label when there is no program.
    return shownName(item.program.isEmpty() ? item.label : item.program);
}

QString loginText(const QString& status)
{
    return L("{app}: %@. App khác tự mở khi đăng nhập được quản lý trong phần cài đặt của máy.", status);
}

} // namespace StartupRules
