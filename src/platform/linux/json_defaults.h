#pragma once

#include "platform/user_defaults.h"

// The user defaults in one JSON file, each value tagged with its type ({"bool": true},
// {"int": 30}, {"double": 2}, {"string": "en"}, {"date": "…Z"}, {"data": base64}, {"array": […]},
// {"dict": {…}}). Loaded once; every change rewrites the file atomically. A file that cannot be
// parsed is moved aside, never overwritten; an entry that cannot be decoded is left out, named in the
// launch log, and the file that held it is moved aside before the first rewrite, as is anything at
// the path that cannot be read or is not a regular file of at most kMaxFileBytes. A failed write is
// reported once, until one succeeds again.
class JsonDefaults : public MemoryDefaults {
public:
    // A larger file is not read.
    static constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;

    explicit JsonDefaults(QString path);
    const QString& path() const { return path_; }

protected:
    void persist(const QHash<QString, QVariant>& values) override;

private:
    QString path_;
    bool keepAside_ = false; // the file holds entries the rewrite would drop
    bool failing_ = false;   // the last write failed and was reported
};
