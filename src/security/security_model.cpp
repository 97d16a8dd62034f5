/*
 * Holds the security screen's latest SecurityStatus and runs each reading on a pool thread through
 * a Job. refresh turns the lock reading into two flags, and the completion stores the result,
 * clears reading_ and emits changed. setStatus replaces the result directly.
 */
#include "security/security_model.h"

#include "security/security_reader.h"

#include <QDir>

SecurityModel::SecurityModel(QObject* parent)
    : SecurityModel([](bool mdmSigns, const QString& home) { return SecurityReader::read(mdmSigns, home); },
                    QDir::homePath(), parent)
{
}

SecurityModel::SecurityModel(Reader reader, QString home, QObject* parent)
    : Observable(parent), reader_(std::move(reader)), home_(std::move(home))
{
}

void SecurityModel::refresh(const std::optional<LockStatus>& lock)
{
    if (reading_)
        return;
    reading_ = true;
    Q_EMIT changed();
    const bool mdmSigns = showsManagement(lock);
    const bool mdmRead = mdmVerdictRead(lock);
    read_.start(
        [reader = reader_, mdmSigns, mdmRead, home = home_](JobControl&) {
            SecurityStatus s = reader(mdmSigns, home);
            // The reader is given only mdmSigns, so the second flag is stamped on its result here.
            s.mdmRead = mdmRead;
            return s;
        },
        [this](const SecurityStatus& status) {
            status_ = status;
            reading_ = false;
            Q_EMIT changed();
        });
}

void SecurityModel::setStatus(std::optional<SecurityStatus> status)
{
    status_ = std::move(status);
    Q_EMIT changed();
}
