#pragma once

#include "foundation/job.h"
#include "foundation/observable.h"
#include "security/lock_status.h"
#include "security/security_status.h"

#include <QString>

#include <functional>
#include <optional>

// The security screen's model: the latest reading of the security settings, and whether a reading
// it started runs. Main thread only.
class SecurityModel final : public Observable {
    Q_OBJECT
public:
    // Makes one reading; runs on a pool thread.
    using Reader = std::function<SecurityStatus(bool mdmSigns, const QString& home)>;

    explicit SecurityModel(QObject* parent = nullptr);
    SecurityModel(Reader reader, QString home, QObject* parent = nullptr);

    // Absent until the first reading arrives; afterwards the latest, never cleared.
    const std::optional<SecurityStatus>& status() const { return status_; }
    // A reading started by refresh runs.
    bool reading() const { return reading_; }

    // Starts a reading unless one runs; the machine shows management signs when lock shows them.
    void refresh(const std::optional<LockStatus>& lock);
    // A reading made elsewhere (the used-Mac inspection); reading is left as it is.
    void setStatus(std::optional<SecurityStatus> status);

private:
    Reader reader_;
    QString home_;
    std::optional<SecurityStatus> status_;
    bool reading_ = false;
    Job<SecurityStatus> read_{this};
};
