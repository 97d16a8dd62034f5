#pragma once

#include "foundation/job.h"
#include "foundation/observable.h"
#include "health/health_report.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>

// The health report the program shows: the launch placeholder until the first rescan ends, then the
// newest-started rescan's report. `changed` means a new report. Main thread only.
class HealthModel final : public Observable {
    Q_OBJECT
public:
    // Produces a fresh report; runs on a pool thread, blocks it for seconds to minutes, never fails.
    using Scan = std::function<HealthReport()>;
    // Keeps the day's history sample of a published report (the history store lies above this layer).
    using RecordSample = std::function<void(const HealthReport&, const QDateTime& now)>;

    HealthModel(HealthReport placeholder, Scan scan, QObject* parent = nullptr);

    const HealthReport& report() const { return report_; }
    // The report shown is still the launch placeholder: no rescan has ended yet.
    bool isPlaceholder() const { return shownSerial_ == 0; }
    // The overall score shown; absent while the report read nothing to score, as the launch
    // placeholder never has.
    std::optional<std::int64_t> score() const;
    // Scans on the thread pool and publishes the report on the main thread, records the day's
    // history sample, then calls then. Rescans may overlap: each one's completion runs, but a report
    // never replaces one from a rescan started later. Nothing arrives once this model is gone.
    void rescan(std::function<void()> then = {});

    void setRecordSample(RecordSample record) { recordSample_ = std::move(record); }

private:
    void publish(const HealthReport& report, std::uint64_t serial);

    HealthReport report_;
    Scan scan_;
    RecordSample recordSample_;
    // Rescans overlap and each one ends; they are numbered by the job's generation, and the report
    // shown comes from rescan shownSerial_ (0: the launch placeholder).
    Job<HealthReport> rescan_{this, JobAtQuit::drop, JobOverlap::eachEnds};
    std::uint64_t shownSerial_ = 0;
};
