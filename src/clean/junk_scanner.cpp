#include "clean/junk_scanner.h"

#include "clean/junk_rules.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"

#include <QFile>

#include <dirent.h>

#include <algorithm>

namespace JunkScanner {
namespace {

JunkCategory nothingThere(JunkKind kind)
{
    JunkCategory c;
    c.kind = kind;
    if (kind == JunkKind::iosBackup)
        c.skipped.append(L("Không có bản sao lưu iPhone trên máy."));
    return c;
}

JunkCategory withLine(JunkKind kind, const QString& line, bool denied = false)
{
    JunkCategory c;
    c.kind = kind;
    c.skipped.append(line);
    c.denied = denied;
    return c;
}

QString deniedLine()
{
    return L("Chưa có quyền đọc. Cấp quyền: Cài đặt hệ thống › Quyền riêng tư & Bảo mật › Truy cập toàn bộ ổ "
             "đĩa › "
             "bật {app}, rồi quét lại.");
}

} // namespace

std::optional<QDateTime> newestMod(const QString& folder)
{
    return treeStats(folder).newest;
}

AllocatedSize allocatedSize(const QString& path, bool isSymlink)
{
    if (isSymlink)
        return {0, !fileStatus(path).has_value()};
    const TreeStats s = treeStats(path);
    return {s.bytes, s.unreadable};
}

JunkCategory scan(const JunkLayout& layout, JunkKind kind, const QDateTime& now)
{
    const JunkRoot& root = layout.root(kind);
    if (root.state == JunkRoot::State::unavailable)
        return nothingThere(kind);
    if (root.state == JunkRoot::State::unsafe) {
        if (const std::optional<QString> why = homeRefusal(layout.home))
            return withLine(kind, *why);
        if (!root.overlaps.isEmpty())
            return withLine(kind, L("%@: nằm trong hoặc chứa thư mục rác khác (%@) — bỏ qua để an toàn.",
                                    shownName(root.path), shownName(root.overlaps)));
        return withLine(kind, L("%@: không phải thư mục rác an toàn để dọn — bỏ qua.", shownName(root.path)));
    }
    const RootProbe probe = layout.probe(kind);
    if (probe.state == RootProbe::State::link)
        return withLine(
            kind, L("%@ là liên kết (symlink) tới nơi khác — bỏ qua để an toàn.", shownName(probe.linkName)));
    if (probe.state == RootProbe::State::missing)
        return nothingThere(kind);

    DIR* dir = opendir(QFile::encodeName(root.path).constData());
    if (!dir)
        return withLine(kind, deniedLine(), true);

    JunkCategory c;
    c.kind = kind;
    const QDateTime cutoff = JunkRules::downloadsCutoff(now);
    int protectedCount = 0;
    while (dirent* e = readdir(dir)) {
        const QByteArray raw(e->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        // A name that does not survive the round trip would be acted on as another entry's name.
        if (QFile::encodeName(name) != raw) {
            c.skipped.append(L("%@: tên không đọc được — bỏ qua.", shownName(name)));
            continue;
        }
        if (name == u".DS_Store" || name == u".localized")
            continue;
        const QString path = root.path + u'/' + name;
        if (kind == JunkKind::caches && JunkRules::isProtectedCache(name)) {
            ++protectedCount;
            continue;
        }
        const std::optional<FileStatus> status = fileStatus(path);
        // A folder in Downloads is walked once, for its newest date and its size.
        std::optional<TreeStats> walked;
        if (kind == JunkKind::downloads) {
            if (!status)
                continue;
            if (status->isDir)
                walked = treeStats(path);
            if (!JunkRules::isOldDownload(name, *status, walked ? walked->newest : std::nullopt, cutoff))
                continue;
        }
        if (kind != JunkKind::iosBackup && !JunkRules::resolvedAllowed(layout, path)) {
            c.skipped.append(L("%@: trỏ vào vùng được bảo vệ (Tài liệu, Ảnh…) — bỏ qua.", shownName(name)));
            continue;
        }
        AllocatedSize size;
        if (!status)
            size = {0, true};
        else if (walked)
            size = {walked->bytes, walked->unreadable};
        else
            size = allocatedSize(path, status->isSymlink);
        if (size.bytes == 0 && size.unreadable) {
            c.skipped.append(L("%@: không có quyền đọc (bỏ qua).", shownName(name)));
            continue;
        }
        JunkItem item;
        item.url = path;
        item.size = size.bytes;
        if (status) {
            item.date = status->modified;
            item.identity = status->identity;
        }
        c.items.append(item);
    }
    closedir(dir);
    if (protectedCount >= 1) {
        c.skipped.append(
            L("Bỏ qua %@ thư mục cache của Apple: macOS tự quản lý, xoá chỉ làm máy phải tạo lại.",
              protectedCount));
    }
    std::stable_sort(c.items.begin(), c.items.end(),
                     [](const JunkItem& a, const JunkItem& b) { return a.size > b.size; });
    return c;
}

} // namespace JunkScanner
