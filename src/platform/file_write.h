#pragma once

#include "foundation/error_text.h"

#include <QByteArray>
#include <QString>

// What a write of a file did: done, or why not, in the system's words and with its error number.
struct WriteResult {
    QString error; // the system's words; empty when the file was written
    int code = 0;  // the error number, when the failure came with one

    static WriteResult failed(int code); // the system's text for an error number
    static WriteResult failed(const QString& reason, int code = 0);

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    // Why, to show: our words for the reasons people meet, else the system's.
    QString reason() const { return fileErrorText(code, error); }
};

// Files the program writes itself: every byte is written and synced before the file takes its
// name, so a reader never sees a half-written file, and a failed write (a full disk included)
// leaves nothing behind and the file it would have replaced as it was.
namespace FileWrite {

// Writes beside the target, then links it into place; fails when the target exists.
WriteResult writeNew(const QString& path, const QByteArray& bytes);

// Writes beside the target, then renames over it; the file it replaces keeps its permissions, and
// a link to it stays a link.
WriteResult writeReplacing(const QString& path, const QByteArray& bytes);

// Makes a folder and the missing folders above it; done when it is there already.
WriteResult makeFolders(const QString& folder);

} // namespace FileWrite
