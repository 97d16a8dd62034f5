#pragma once

#include "foundation/observable.h"
#include "platform/file_write.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct HealthReport;
class LatestWriter;

// One day's health figures, as kept in the history file.
struct HistorySample {
    QString day;                               // local calendar day, yyyy-MM-dd
    double ts = 0;                             // seconds since 1970-01-01 UTC
    std::optional<std::int64_t> batteryHealth; // percent of design capacity
    std::optional<std::int64_t> cycles;
    // A battery was installed (set even when its health was unread); absent in older files and
    // for a machine without one.
    std::optional<bool> batteryPresent;
    std::optional<std::int64_t> ssdUsedPct; // wear as the drive reports it
    std::optional<double> dataWrittenTB;    // 10^12 bytes
    std::optional<std::int64_t> ssdFreePct;
    std::optional<std::int64_t> score; // absent for a day whose scan read nothing to score
    std::optional<bool> sample;        // a demonstration row; never set by the program

    // Today's sample of report, taken at now.
    static HistorySample from(const HealthReport& report, const QDateTime& now);
    QDateTime date() const;
    // ts as milliseconds, held to what a date can show.
    static qint64 msSinceEpoch(double ts);
    bool operator==(const HistorySample&) const = default;
};

// One health sample per local calendar day in a JSON file (an array of objects, oldest first, at
// most 3650). Loads once when created; each recorded day is kept in memory at once and saved
// atomically by a writer of its own (LatestWriter), off the main thread. A file that exists but
// cannot be read or decoded is kept aside as <file>.bad-<time> before the first save replaces it;
// when that fails nothing is saved this run and the samples stay in memory. A save that fails is
// said in the launch log and stays in writer()'s failure() until one succeeds. Main thread only.
class HistoryStore final : public Observable {
    Q_OBJECT
public:
    static constexpr int kLimit = 3650;
    // A larger file counts as undecodable.
    static constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;

    // The battery forecast: its sentence, the day health is expected to fall below 80 % and the
    // fitted change per 30 days.
    struct Forecast {
        QString text;
        std::optional<QDateTime> date;
        std::optional<double> slopePerMonth;
    };

    // file: where the history is kept; empty keeps it in memory only.
    explicit HistoryStore(QString file, QObject* parent = nullptr);

    // The program's file under the XDG data folder, and under a home in the Mac layout.
    static QString fileInDataHome(const QString& dataHome);
    static QString fileInMacHome(const QString& home);

    const QString& url() const { return url_; }
    const QList<HistorySample>& samples() const { return samples_; }

    // Appends today's sample of report unless one exists or the report has no drive size, then saves.
    void recordIfNeeded(const HealthReport& report, const QDateTime& now);
    // Hands every sample to the writer.
    void save(const QDateTime& now = QDateTime::currentDateTime());
    // The file's writer; null when the history is kept in memory only.
    const LatestWriter* writer() const { return file_; }

    int dayCount() const;
    bool hasSampleData() const;
    Forecast batteryForecast() const { return forecast(samples_); }

    // The pieces, as plain functions.
    static QString dayOf(const QDateTime& when);
    static QByteArray encode(const QList<HistorySample>& samples);
    // Nothing unless the whole text is an array of valid samples; sorted by ts, stably.
    static std::optional<QList<HistorySample>> decode(const QByteArray& json);
    static Forecast forecast(const QList<HistorySample>& samples);

private:
    void load();

    QString url_;
    QList<HistorySample> samples_;
    LatestWriter* file_ = nullptr;
    bool keepAside_ = false; // the file on disk holds what a save would lose
    // Why it could not be kept aside: nothing is saved this run.
    std::optional<WriteResult> blocked_;
};
