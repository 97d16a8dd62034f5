#pragma once

#include "foundation/plist_value.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Property lists in the XML or the binary form, read whole and within bounds. Values arrive as
// QVariant: text QString, Boolean bool, integer qint64 (or quint64 above its range), real double,
// date QDateTime (UTC), data QByteArray, array QVariantList, dictionary QVariantMap.
struct PlistRead {
    std::optional<QVariantMap> dict; // the top-level dictionary; absent when nothing could be read
    QString skip;                    // why nothing was read, for the log; empty when read
};

// A whole property list of any top-level kind.
struct PlistValueRead {
    std::optional<QVariant> value; // absent when nothing could be read
    QString skip;
};

namespace PlistReader {

inline constexpr qint64 kMaxBytes = qint64{2} * 1024 * 1024; // larger files are skipped unread
inline constexpr int kMaxDepth = 64; // arrays and dictionaries nested deeper are refused
// Values a binary list may read out to, a shared object counted at each reference and a
// dictionary's keys with its values; far above any real Info.plist or report, and refused past it.
inline constexpr quint32 kMaxValues = 200'000;
// Bytes of text and data a binary list may read out to, counted the same way: eight times the
// largest list read.
inline constexpr quint32 kMaxReadOut = static_cast<quint32>(8 * kMaxBytes);

// Reads a regular file (a link to one is followed); a folder, a device, a pipe or a file over
// kMaxBytes is skipped without reading it.
PlistRead readDict(const QString& path);
// Parses bytes whose top-level object must be a dictionary with text keys.
PlistRead parseDict(const QByteArray& bytes);
// Parses bytes whose top-level object may be of any kind, within the same bounds.
PlistValueRead parse(const QByteArray& bytes);
// The same, as a PlistValue (dates and UIDs become null); null when nothing could be read.
PlistValue parseValue(const QByteArray& bytes);

} // namespace PlistReader
