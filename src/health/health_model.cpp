/*
 * Runs the injected scan on the rescan job and publishes each result on the main thread. Each
 * rescan takes the serial one past the job's generation at start. publish drops a report whose
 * serial is below the one shown; otherwise it stores the report, emits changed and records a
 * history sample.
 */
#include "health/health_model.h"

HealthModel::HealthModel(HealthReport placeholder, Scan scan, QObject* parent)
    : Observable(parent), report_(std::move(placeholder)), scan_(std::move(scan))
{
}

void HealthModel::rescan(std::function<void()> then)
{
    Q_ASSERT(scan_);
    if (!scan_)
        return;
    // The serial is fixed before start and carried in the completion, so each completion knows
    // which rescan it ended.
    const std::uint64_t serial = rescan_.generation() + 1;
    rescan_.start([scan = scan_](JobControl&) { return scan(); },
                  [this, serial, then = std::move(then)](const HealthReport& report) {
                      publish(report, serial);
                      if (then)
                          then();
                  });
}

std::optional<std::int64_t> HealthModel::score() const
{
    return report_.knownScore();
}

// A rescan that ends after a later-started one has been shown carries older readings: it is dropped.
void HealthModel::publish(const HealthReport& report, std::uint64_t serial)
{
    // An equal serial is not dropped; only an older one is.
    if (serial < shownSerial_)
        return;
    shownSerial_ = serial;
    report_ = report;
    Q_EMIT changed();
    if (recordSample_)
        recordSample_(report_, QDateTime::currentDateTime());
}
