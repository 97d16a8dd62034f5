#pragma once

#include <QByteArray>
#include <QString>

// What a write of a file did: done, or why not in the system's own words (as FileGuard says it).
struct WriteResult {
    QString error; // empty when the file was written

    static WriteResult failed(int code); // the system's text for an error number
    static WriteResult failed(const QString& reason);

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// Files the program writes itself: a reader never sees a half-written file, and a failed write
// leaves nothing behind.
namespace FileWrite {

// Writes beside the target, then links it into place; fails when the target exists.
WriteResult writeNew(const QString& path, const QByteArray& bytes);

// Writes beside the target, then renames over it.
WriteResult writeReplacing(const QString& path, const QByteArray& bytes);

} // namespace FileWrite
