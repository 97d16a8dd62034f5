#pragma once

#include "foundation/job.h"
#include "foundation/observable.h"
#include "health/health_report.h"
#include "security/lock_status.h"

#include <functional>
#include <optional>

// The latest Activation Lock and MDM reading for the whole program, and the lock screen's two
// "copied" marks. Readings run in the background, one at a time. Main thread only.
class LockModel final : public Observable {
    Q_OBJECT
public:
    // Makes one reading from the health report's Activation Lock text; runs on a pool thread.
    using Reader = std::function<LockStatus(const std::optional<QString>& activationRaw)>;

    explicit LockModel(QObject* parent = nullptr);
    LockModel(Reader reader, QObject* parent = nullptr);

    // The latest reading; absent until the first arrives, never cleared.
    const std::optional<LockStatus>& status() const { return status_; }
    // A reading started by refresh runs.
    bool loading() const { return loading_; }
    // The serial number was copied from the lock screen (it stays copied for the run).
    bool copied() const { return copied_; }
    // The MDM report was copied since the latest reading arrived.
    bool reportCopied() const { return reportCopied_; }

    // Starts a reading with the report's Activation Lock text, unless one runs. When it arrives it
    // replaces the status and clears reportCopied.
    void refresh(const HealthReport& report);
    // A reading made elsewhere (the used-Mac inspection); loading is left as it is.
    void setStatus(const LockStatus& status);
    void setCopied();
    void setReportCopied();

private:
    Reader reader_;
    std::optional<LockStatus> status_;
    bool loading_ = false;
    bool copied_ = false;
    bool reportCopied_ = false;
    Job<LockStatus> read_{this};
};
