#pragma once

#include "clean/junk_kind.h"
#include "foundation/shown_text.h"
#include "platform/file_identity.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// One top-level entry of a junk folder, as the scan found it.
struct JunkItem {
    QString url;                          // absolute path as listed, never resolved; the item's id
    std::int64_t size = 0;                // allocated bytes; 0 for a link
    std::optional<QDateTime> date;        // content modification time
    std::optional<FileIdentity> identity; // at scan time; absent when the entry could not be read

    std::optional<std::uint64_t> inode() const
    {
        return identity ? std::optional<std::uint64_t>(identity->inode) : std::nullopt;
    }
};

// The scan result of one kind.
struct JunkCategory {
    JunkKind kind = JunkKind::caches;
    QList<JunkItem> items;    // largest first; equal sizes keep the listing order
    QList<ShownText> skipped; // what was left out and why, in the order met, made when read
    bool denied = false;      // the folder exists but could not be listed

    // The skipped lines in the language of the moment.
    QStringList skippedTexts() const
    {
        QStringList out;
        for (const ShownText& line : skipped)
            out.append(line.text());
        return out;
    }
};

// One item the user picked, with the kind it was found under.
struct JunkPick {
    JunkKind kind = JunkKind::caches;
    JunkItem item;
};
