/*
 * Small helpers for reading Linux kernel and system files under an optional root folder, so a fake
 * tree can stand in for the real one. read fills a byte buffer up to a cap, and readInt, readUInt
 * and readLine apply the parse functions to its result. lines splits text into views without
 * copying, and list returns folder entries sorted by naturalLess.
 */
#include "platform/sysfs.h"

#include "foundation/dir_names.h"
#include "foundation/unique_fd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Sysfs {

QString at(const QString& root, QStringView path)
{
    // Example: root "/mnt/x/" and path "/etc/os-release" give "/mnt/x/etc/os-release"; path is
    // expected to start with '/'.
    if (root.isEmpty() || root == u"/")
        return path.toString();
    QString out = root;
    if (out.endsWith(u'/'))
        out.chop(1);
    return out.append(path);
}

std::optional<QByteArray> read(const QString& path, qsizetype maxBytes)
{
    const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return std::nullopt;
    const int fd = file.get();
    // Kernel files report a size of 0 or 4096 whatever they hold: read until the end.
    QByteArray out;
    char buf[4096];
    bool failed = false;
    // Bytes beyond maxBytes are dropped without error; readInt and readUInt cap at 256 bytes.
    while (out.size() < maxBytes) {
        const auto want = static_cast<size_t>(std::min<qsizetype>(sizeof buf, maxBytes - out.size()));
        const ssize_t n = ::read(fd, buf, want);
        // Interrupted reads are retried; any other error gives absent, even if some bytes were
        // already read.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        out.append(buf, n);
    }
    if (failed)
        return std::nullopt;
    return out;
}

std::optional<std::int64_t> parseInt(QByteArrayView text)
{
    const QByteArrayView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<std::uint64_t> parseUInt(QByteArrayView text)
{
    const QByteArrayView t = text.trimmed();
    // A leading sign is refused before conversion, so "+5" and "-5" are both absent.
    if (t.isEmpty() || t.front() == '-' || t.front() == '+')
        return std::nullopt;
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> readInt(const QString& path)
{
    const auto text = read(path, 256);
    return text ? parseInt(*text) : std::nullopt;
}

std::optional<std::uint64_t> readUInt(const QString& path)
{
    const auto text = read(path, 256);
    return text ? parseUInt(*text) : std::nullopt;
}

QList<QByteArrayView> lines(QByteArrayView text)
{
    QList<QByteArrayView> out;
    qsizetype start = 0;
    // A trailing newline adds no empty last line: "a\n\nb\n" gives "a", "", "b", and empty text
    // gives an empty list. A '\r' stays at the end of its line.
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        out.append(text.sliced(start, end - start));
        start = end + 1;
    }
    return out;
}

std::optional<QString> readLine(const QString& path)
{
    const auto text = read(path, 4096);
    if (!text)
        return std::nullopt;
    QByteArrayView line(*text);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line = line.first(end);
    return QString::fromUtf8(line).trimmed();
}

bool exists(const QString& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a missing target counts as absent.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

QStringList list(const QString& dir)
{
    QStringList names = DirNames::list(dir, DirNames::followLinks);
    // Natural order puts "hci2" before "hci10".
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare digit runs as numbers: leading zeros aside, the longer run is larger.
            const QStringView da = QStringView(a).sliced(i, ei - i);
            const QStringView db = QStringView(b).sliced(j, ej - j);
            qsizetype za = 0;
            qsizetype zb = 0;
            // At least one digit is kept, so "000" becomes "0". Example: "disk2" against "disk10"
            // compares "2" with "10"; the shorter run is smaller, so "disk2" sorts first.
            while (za < da.size() - 1 && da[za] == u'0')
                ++za;
            while (zb < db.size() - 1 && db[zb] == u'0')
                ++zb;
            const QStringView na = da.sliced(za);
            const QStringView nb = db.sliced(zb);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (const int c = na.compare(nb); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // When one string runs out, the one with less left over sorts first, so "a" comes before "ab".
    // "x07" and "x7" have equal runs, so neither is less than the other.
    return a.size() - i < b.size() - j;
}

} // namespace Sysfs
