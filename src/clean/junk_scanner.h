#pragma once

#include "clean/junk_category.h"
#include "clean/junk_layout.h"
#include "foundation/job.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Lists the removable entries directly inside one junk folder, and says what it left out and why.
// Reads only; safe on any thread.
namespace JunkScanner {

// `now` fixes the downloads' age cutoff for the whole scan. The listing and the walk end soon after
// `cancel` is set; what a cancelled scan returns is incomplete.
JunkCategory scan(const JunkLayout& layout, JunkKind kind, const QDateTime& now,
                  const CancelFlag* cancel = nullptr);

// Every kind in scan order. After each kind the control's phase is the number of kinds finished, its
// done counter the items found and its bytes their size. A cancel ends the kind being scanned (its
// walk too) and the scan; the kinds scanned so far come back.
QList<JunkCategory> scanAll(const JunkLayout& layout, const QDateTime& now, JobControl& control);

// The newest modification time of anything below a folder; unreadable parts are passed over.
std::optional<QDateTime> newestMod(const QString& folder);

struct AllocatedSize {
    std::int64_t bytes = 0;
    bool unreadable = false;
};
// Allocated bytes of a file or a whole tree; a link's target is never measured.
AllocatedSize allocatedSize(const QString& path, bool isSymlink);

} // namespace JunkScanner
