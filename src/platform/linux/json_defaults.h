#pragma once

#include "platform/latest_writer.h"
#include "platform/user_defaults.h"

// The user defaults in one JSON file, each value tagged with its type ({"bool": true},
// {"int": 30}, {"double": 2}, {"string": "en"}, {"date": "…Z"}, {"data": base64}, {"array": […]},
// {"dict": {…}}). Loaded once; every change is kept in memory at once and rewrites the file
// atomically on a lane of its own (LatestWriter), so a slow disk never holds the caller. A file that
// cannot be parsed is moved aside, never overwritten; an entry that cannot be decoded is left out,
// named in the launch log, and the file that held it is moved aside before the first rewrite, as is
// anything at the path that cannot be read or is not a regular file of at most kMaxFileBytes. A
// failed write is reported once, until one succeeds again, and stays in fileWriter()'s failure().
class JsonDefaults : public MemoryDefaults {
public:
    // A larger file is not read.
    static constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;

    // Made on the thread whose event loop gets the writes' results.
    explicit JsonDefaults(QString path);
    const QString& path() const { return path_; }
    const LatestWriter* fileWriter() const override { return &file_; }

protected:
    void persist(const QHash<QString, QVariant>& values) override;

private:
    QString path_;
    bool keepAside_ = false; // the file holds entries the rewrite would drop
    LatestWriter file_;
};
