/*
 * Computes folder paths, entry names and info file text for a trash folder in the freedesktop
 * layout. In that layout each trashed file has an info file recording its original path and
 * deletion time.
 */
#include "platform/trash.h"

#include "foundation/path_tools.h"

#include <QFile>

#include <climits>

namespace {

constexpr qsizetype kInfoSuffixLength = 10; // ".trashinfo"

// Cuts UTF-8 bytes to at most `limit` without splitting a character.
QByteArray cutUtf8(const QByteArray& bytes, qsizetype limit)
{
    if (bytes.size() <= limit)
        return bytes;
    qsizetype end = limit;
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so the cut lands on the start of a
    // character.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

} // namespace

Trash Trash::inDataHome(const QString& dataHome)
{
    const QString base = npath(dataHome) + QStringLiteral("/Trash");
    return {base + QStringLiteral("/files"), base + QStringLiteral("/info")};
}

Trash Trash::bareFolder(const QString& folder)
{
    // A bare folder has no info folder, given as an empty path.
    return {npath(folder), QString()};
}

QByteArray trashEntryName(const QByteArray& name, int attempt)
{
    const QByteArray suffix = attempt <= 1 ? QByteArray() : '.' + QByteArray::number(attempt);
    // Room is left for ".trashinfo" so the info file name also fits NAME_MAX. Attempt 3 adds ".3",
    // so with NAME_MAX of 255 the name keeps at most 243 bytes.
    return cutUtf8(name, NAME_MAX - kInfoSuffixLength - suffix.size()) + suffix;
}

QByteArray trashInfoName(const QByteArray& entryName)
{
    return entryName + ".trashinfo";
}

QByteArray trashInfoText(const QString& originalPath, const QDateTime& deletedAt)
{
    // Slashes stay unescaped while other special bytes are percent-encoded; the date is local time
    // with no zone.
    return "[Trash Info]\nPath=" + QFile::encodeName(originalPath).toPercentEncoding("/") +
           "\nDeletionDate=" +
           deletedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + '\n';
}
