/*
 * Lists one kind's junk under its root, and through scanAll every kind in turn with progress for
 * the model's scan job. scan first turns away roots that are unavailable, unsafe, links or
 * missing, each with a shown line or an empty category. It then reads the root's entry names
 * without following links, sorted by bytes. A first pass filters on name and status and gathers
 * the names to measure; treeStatsOfEach walks them together; a second pass consumes those results
 * in the same order to age-check, size and list items. Items end largest first, with skipped lines
 * for what was left out.
 */
#include "clean/junk_scanner.h"

#include "clean/junk_rules.h"
#include "foundation/dir_names.h"
#include "foundation/lang.h"
#include "foundation/path_tools.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace JunkScanner {
namespace {

// An empty category; only iPhone backups get a line saying none exist.
JunkCategory nothingThere(JunkKind kind)
{
    JunkCategory c;
    c.kind = kind;
    if (kind == JunkKind::iosBackup)
        c.skipped.append(ShownText([] { return L("Không có bản sao lưu iPhone trên máy."); }));
    return c;
}

// denied marks a category whose root folder could not be opened.
JunkCategory withLine(JunkKind kind, ShownText line, bool denied = false)
{
    JunkCategory c;
    c.kind = kind;
    c.skipped.append(std::move(line));
    c.denied = denied;
    return c;
}

ShownText deniedLine()
{
    return ShownText(
        [] { return L("Chưa có quyền đọc thư mục này. Kiểm tra quyền đọc của nó, rồi quét lại."); });
}

ShownText protectedLine(const QString& name)
{
    return ShownText([name = shownName(name)] {
        return L("%@: trỏ vào vùng được bảo vệ (Tài liệu, Ảnh…) — bỏ qua.", name);
    });
}

} // namespace

std::optional<QDateTime> newestMod(const QString& folder)
{
    // The latest modification time in the folder's tree, as treeStats reports it.
    return treeStats(folder).newest;
}

AllocatedSize allocatedSize(const QString& path, bool isSymlink)
{
    // A link is never followed: it counts 0 bytes and is unreadable only when its own status
    // cannot be read.
    if (isSymlink)
        return {0, !fileStatus(path).has_value()};
    const TreeStats s = treeStats(path);
    return {s.bytes, s.unreadable};
}

JunkCategory scan(const JunkLayout& layout, JunkKind kind, const QDateTime& now, const CancelFlag* cancel)
{
    const JunkRoot& root = layout.root(kind);
    if (root.state == JunkRoot::State::unavailable)
        return nothingThere(kind);
    if (root.state == JunkRoot::State::unsafe) {
        // An unsafe root is explained in priority order: a refused home, then an overlap with
        // another junk root, else a general line. The home line is recomputed each time it is
        // shown.
        if (homeRefusal(layout.home))
            return withLine(
                kind, ShownText([home = layout.home] { return homeRefusal(home).value_or(QString()); }));
        if (!root.overlaps.isEmpty())
            return withLine(kind, ShownText([path = shownName(root.path), other = shownName(root.overlaps)] {
                                return L("%@: nằm trong hoặc chứa thư mục rác khác (%@) — bỏ qua để an toàn.",
                                         path, other);
                            }));
        return withLine(kind, ShownText([path = shownName(root.path)] {
                            return L("%@: không phải thư mục rác an toàn để dọn — bỏ qua.", path);
                        }));
    }
    const RootProbe probe = layout.probe(kind);
    // A root that is itself a link is skipped rather than followed.
    if (probe.state == RootProbe::State::link)
        return withLine(kind, ShownText([name = shownName(probe.linkName)] {
                            return L("%@ là liên kết (symlink) tới nơi khác — bỏ qua để an toàn.", name);
                        }));
    if (probe.state == RootProbe::State::missing)
        return nothingThere(kind);

    // Opened without following links; failure is taken as a missing read permission and marks the
    // category denied.
    const UniqueFd dir = DirNames::open(root.path, DirNames::noLinks);
    if (!dir)
        return withLine(kind, deniedLine(), true);
    DirNames raws = DirNames::read(dir.get());
    // Byte order fixes the order of the entries, of the measured names and of the stats that come
    // back.
    raws.sortBytes();

    // First what each entry's name and status say, then one walk measures every entry that needs it,
    // then the entries in name order.
    struct Entry {
        QString name;
        QString path;
        std::optional<FileStatus> status;
        ShownText line; // left out, with this line
    };
    std::vector<Entry> entries;
    QStringList measured;
    JunkCategory c;
    c.kind = kind;
    int protectedCount = 0;
    for (std::size_t i = 0; i < raws.size(); ++i) {
        // A cancel here returns the category with no items yet.
        if (cancel && cancel->isSet())
            return c;
        // Wraps the name's bytes without copying; raws outlives it.
        const QByteArray raw = QByteArray::fromRawData(raws.at(i), qsizetype(std::strlen(raws.at(i))));
        Entry entry;
        entry.name = QFile::decodeName(raw);
        // A name that does not survive the round trip would be acted on as another entry's name.
        if (!DirNames::decodes(raws.at(i))) {
            entry.line = ShownText(
                [name = shownName(entry.name)] { return L("%@: tên không đọc được — bỏ qua.", name); });
            entries.push_back(entry);
            continue;
        }
        // Folder metadata files are dropped with no line.
        if (entry.name == u".DS_Store" || entry.name == u".localized")
            continue;
        // Protected caches are only counted and summarised in one line at the end.
        if (kind == JunkKind::caches && JunkRules::isProtectedCache(entry.name)) {
            ++protectedCount;
            continue;
        }
        entry.path = root.path + u'/' + entry.name;
        entry.status = fileStatus(entry.path);
        // A download whose status cannot be read is dropped silently; other kinds keep it and
        // later skip it as unreadable.
        if (kind == JunkKind::downloads && !entry.status)
            continue;
        // Downloads are resolved only after the age test and iPhone backups never; any other entry
        // resolving outside home or into a forbidden folder becomes a skipped line and is not
        // measured.
        if (kind != JunkKind::downloads && kind != JunkKind::iosBackup &&
            !JunkRules::resolvedAllowed(layout, entry.path)) {
            entry.line = protectedLine(entry.name);
        } else if (entry.status && !entry.status->isSymlink) {
            measured.append(entry.name);
        }
        entries.push_back(entry);
    }
    const std::vector<TreeStats> stats = treeStatsOfEach(root.path, measured, cancel);
    if (cancel && cancel->isSet())
        return c;

    const QDateTime cutoff = JunkRules::downloadsCutoff(now);
    std::size_t next = 0;
    for (const Entry& entry : entries) {
        if (!entry.line.isEmpty()) {
            c.skipped.append(entry.line);
            continue;
        }
        // next moves exactly when the first pass appended to measured: a status, not a link, no
        // line. E.g. entries A (file), B (link), C (folder) give stats[0] to A, none to B and
        // stats[1] to C.
        const TreeStats* walked = entry.status && !entry.status->isSymlink ? &stats[next++] : nullptr;
        if (kind == JunkKind::downloads) {
            // Only a walked folder passes its newest inner time to the age rules.
            const bool folder = walked && entry.status->isDir;
            if (!JunkRules::isOldDownload(entry.name, *entry.status, folder ? walked->newest : std::nullopt,
                                          cutoff))
                continue;
            // Resolved after the age test, so only old entries pay for resolving links.
            if (!JunkRules::resolvedAllowed(layout, entry.path)) {
                c.skipped.append(protectedLine(entry.name));
                continue;
            }
        }
        AllocatedSize size;
        // No status means 0 bytes and unreadable, so the entry is skipped below; a link is sized
        // without being followed.
        if (!entry.status)
            size = {0, true};
        else if (walked)
            size = {walked->bytes, walked->unreadable};
        else
            size = allocatedSize(entry.path, true);
        // Only an entry with nothing readable is skipped; a partly readable one is listed with the
        // bytes found.
        if (size.bytes == 0 && size.unreadable) {
            c.skipped.append(ShownText(
                [name = shownName(entry.name)] { return L("%@: không có quyền đọc (bỏ qua).", name); }));
            continue;
        }
        JunkItem item;
        item.url = entry.path;
        item.size = size.bytes;
        if (entry.status) {
            item.date = entry.status->modified;
            item.identity = entry.status->identity;
        }
        c.items.append(item);
    }
    if (protectedCount >= 1) {
        c.skipped.append(ShownText([protectedCount] {
            return L("Bỏ qua %@ thư mục cache của Apple: macOS tự quản lý, xoá chỉ làm máy phải tạo lại.",
                     protectedCount);
        }));
    }
    // Being stable, the sort keeps byte-name order among equal sizes.
    std::stable_sort(c.items.begin(), c.items.end(),
                     [](const JunkItem& a, const JunkItem& b) { return a.size > b.size; });
    return c;
}

QList<JunkCategory> scanAll(const JunkLayout& layout, const QDateTime& now, JobControl& control)
{
    QList<JunkCategory> out;
    // Kinds go in kAllJunkKinds order; a cancel before or during a kind stops without appending
    // it, so out holds only finished kinds.
    for (JunkKind kind : kAllJunkKinds) {
        if (control.cancelled())
            break;
        JunkCategory c = scan(layout, kind, now, &control);
        if (control.cancelled())
            break;
        std::int64_t bytes = 0;
        for (const JunkItem& item : c.items)
            bytes += item.size;
        // Progress adds the finished kind's bytes and item count, then sets the phase to the
        // number of kinds done, e.g. 1 after the first.
        control.addBytes(bytes);
        control.advance(c.items.size());
        out.append(std::move(c));
        control.setPhase(int(out.size()));
    }
    return out;
}

} // namespace JunkScanner
