#pragma once

#include "clean/junk_category.h"
#include "clean/junk_layout.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// Lists the removable entries directly inside one junk folder, and says what it left out and why.
// Reads only; safe on any thread.
namespace JunkScanner {

// `now` fixes the downloads' age cutoff for the whole scan.
JunkCategory scan(const JunkLayout& layout, JunkKind kind, const QDateTime& now);

// The newest modification time of anything below a folder; unreadable parts are passed over.
std::optional<QDateTime> newestMod(const QString& folder);

struct AllocatedSize {
    std::int64_t bytes = 0;
    bool unreadable = false;
};
// Allocated bytes of a file or a whole tree; a link's target is never measured.
AllocatedSize allocatedSize(const QString& path, bool isSymlink);

} // namespace JunkScanner
