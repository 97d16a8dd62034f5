#pragma once

#include "platform/file_write.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One file kept up to date off the caller's thread, so a slow disk never holds it. Each value
// handed in becomes the file's next content: writes run one at a time, in order, on a lane of their
// own, and a value still waiting when a newer one comes is dropped for the newer, so the file ends
// with the last value handed in. Each write goes through the function given (by default
// replaceFile, which syncs before it renames). The first failure is said in the launch
// log, once until a write succeeds again; what each write did comes back on the thread that made
// the writer, where failure() holds the last failure until a write succeeds.
//
//   LatestWriter file_{QStringLiteral("preferences"), path, "preferences file"};
//   file_.write(bytes); // returns at once
class LatestWriter : public QObject {
    Q_OBJECT
public:
    using Write = std::function<WriteResult(const QString& path, const QByteArray& bytes)>;

    // what names the file in the launch log; lane names the thread the writes run on.
    LatestWriter(QString what, QString path, const char* lane, Write write = replaceFile,
                 QObject* parent = nullptr);
    // Waits for what was handed in, at most kDestroyWait.
    ~LatestWriter() override;
    LatestWriter(const LatestWriter&) = delete;
    LatestWriter& operator=(const LatestWriter&) = delete;

    static constexpr std::chrono::milliseconds kDestroyWait{5000};

    // Makes the file's folder when it is missing, then FileWrite::writeReplacing.
    static WriteResult replaceFile(const QString& path, const QByteArray& bytes);

    const QString& path() const { return path_; }

    // Hands in the file's next content and returns at once; from any thread.
    void write(QByteArray bytes);
    // Waits until every value handed in is written (or failed), at most limit; whether they were.
    bool flush(std::chrono::milliseconds limit) const;
    // A failure that happened before anything could be handed in (the file could not be made
    // ready): told as a failed write. On the writer's thread.
    void refused(const WriteResult& why);

    // The last write's failure, on the writer's thread; nothing once a write succeeded.
    const std::optional<WriteResult>& failure() const { return failure_; }

    // The quit: waits for every writer of the process, at most limit in all; the paths of the
    // files still being written.
    static QStringList flushAll(std::chrono::milliseconds limit);

    // What a writer shares with its lane.
    struct Shared;

Q_SIGNALS:
    // failure() changed: a write failed after one that did not, or succeeded after a failure.
    void failureChanged();

private:
    void finished(const WriteResult& result);

    QString path_;
    std::shared_ptr<Shared> shared_;
    std::optional<WriteResult> failure_;
};
