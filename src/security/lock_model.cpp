/*
 * Holds the latest lock reading. refresh runs the reader on a background job and stores the result
 * on arrival, while loading_ prevents overlapping reads.
 */
#include "security/lock_model.h"

#include "security/lock_reader.h"

LockModel::LockModel(QObject* parent)
    : LockModel([](const std::optional<QString>& raw) { return LockReader::read(raw); }, parent)
{
}

LockModel::LockModel(Reader reader, QObject* parent) : Observable(parent), reader_(std::move(reader)) {}

void LockModel::refresh(const HealthReport& report)
{
    // A call made while a read is running is dropped, not queued.
    if (loading_)
        return;
    loading_ = true;
    // Emitting changed before the job starts lets observers show the loading state.
    Q_EMIT changed();
    const std::optional<QString> raw = report.machine.activationLock;
    // The reader and the raw text are copied into the job, so the work does not read from this
    // object.
    read_.start([reader = reader_, raw](JobControl&) { return reader(raw); },
                [this](const LockStatus& status) {
                    status_ = status;
                    loading_ = false;
                    // A new reading clears the mark that the previous report was copied.
                    reportCopied_ = false;
                    Q_EMIT changed();
                });
}

void LockModel::setStatus(const LockStatus& status)
{
    status_ = status;
    Q_EMIT changed();
}

void LockModel::setCopied()
{
    // Repeated calls emit changed only once.
    if (copied_)
        return;
    copied_ = true;
    Q_EMIT changed();
}

void LockModel::setReportCopied()
{
    if (reportCopied_)
        return;
    reportCopied_ = true;
    Q_EMIT changed();
}
