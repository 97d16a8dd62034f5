#pragma once

#include "platform/file_identity.h"
#include "platform/trash.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The one way the program moves a user's file to the Trash, deletes it for good or renames it.
// Each action, immediately before it acts:
// - opens the item's folder from "/" one component at a time, never following a link (a Batch
//   keeps folders it opened so and looks where each lies now instead);
// - checks that this folder really is where the path says it is, and runs the caller's
//   allowed-area test on that resolved place;
// - compares the item's identity (device, inode, type, status-change time) with the one the
//   caller recorded, and acts only when it matches;
// - acts through the folder's descriptor (renameat2 without replacing, unlinkat), so a folder or
//   link swapped in meanwhile is never followed, and deletion never crosses into another mount.
namespace FileGuard {

enum class Outcome {
    done,
    refused,     // the resolved place is outside the allowed area, or a link stands on the way
    changed,     // the item is gone or is no longer the one recorded
    otherDevice, // a move would leave the item's file system (a move is never a copy)
    noTrash,     // the Trash is missing and cannot be made, or is not a plain folder
    mountInside, // a deletion met another mount inside the entry and left that part alone
    failed,      // the system refused; `error` says why
};

struct Result {
    Outcome outcome = Outcome::failed;
    QString error;         // the system's own text, for `failed`
    int code = 0;          // the system's error number behind `error`
    QString refusingTrash; // `failed`: the Trash folder that refused when the item's folder did not
    QString newPath;       // where the item now lies, after a move or rename
    std::optional<FileIdentity> newIdentity; // its identity there (a rename changes the time)
};

// Tells whether an action may touch this absolute path; called with the resolved path.
using AreaTest = std::function<bool(const QString& path)>;

// Moves the item into the Trash by a rename, writing its record first when the Trash keeps
// records (created exclusively; removed again if the rename fails).
Result moveToTrash(const QString& path, const FileIdentity& expected, const AreaTest& allowed,
                   const Trash& trash, const QDateTime& now);

// Deletes for good an entry lying directly in the Trash's files folder, with its record. The
// record goes first: when it cannot, the entry stays (failed); when the entry then cannot go, its
// record is written again.
Result deleteFromTrash(const QString& path, const FileIdentity& expected, const Trash& trash);

// The same moves and deletions for many items in a row. The folders it has walked to and checked
// (each item's folder, the Trash's two) stay open for the next items; before acting through one
// again it looks where that descriptor now lies, and a folder that moved or was swapped for
// another is walked to afresh. A file system mounted over a kept folder after it was opened is not
// seen: the batch goes on acting in the folder it checked. Belongs to one thread at a time.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    Result moveToTrash(const QString& path, const FileIdentity& expected, const AreaTest& allowed,
                       const Trash& trash, const QDateTime& now);
    Result deleteFromTrash(const QString& path, const FileIdentity& expected, const Trash& trash);

    struct Folders;

private:
    std::unique_ptr<Folders> folders_;
};

// Gives the item a new name in the same folder; never replaces an existing entry.
Result renameInPlace(const QString& path, const QString& newName, const FileIdentity& expected,
                     const AreaTest& allowed);

} // namespace FileGuard
