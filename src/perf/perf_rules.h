#pragma once

#include "foundation/detail_item.h"
#include "perf/perf_store.h"
#include "perf/ram_engine.h"
#include "perf/ram_probe.h"
#include "perf/speed_engine.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the performance tab shows of the two test models and the stored results. Pure; texts in
// the interface language of the moment.
namespace PerfRules {

// --- Numbers: one rule each.
// One decimal, printf rounding, no grouping, a comma unless English: "4,0".
QString oneDecimal(double value);
// A speed with its fraction dropped, grouped: 1234.9 → "1.234". Every MB/s figure reads so, so a
// run's result reads the same on the gauges, in the history and in the summary.
QString wholeSpeed(double mbs);
// A stored size in GB with one decimal, and a stored count; "—" when it cannot be real.
QString storedGB(double gb);
QString storedCount(std::int64_t n);
// Bytes as GiB with one decimal and the unit: "15,5 GB".
QString gibText(std::uint64_t bytes);

// --- Speed gauge.
inline constexpr double kGaugeMax = 4000;
// Where the needle stands, 0 … 1 on a logarithmic scale; a negative or undefined quotient is 0.
double gaugePosition(double value, double maxValue);
// The needle's turn in degrees: −135 at 0, +135 at full scale.
double needleAngle(double position);
// The figure under the dial: the whole speed, or "—" for 0 and below.
QString gaugeReadout(double value);

// --- Speed card.
struct Gauges {
    double write = 0;
    double read = 0;
    bool writeActive = false;
    bool readActive = false;
    bool operator==(const Gauges&) const = default;
};
// While a test runs, the running phase's live speed (the other at 0); else the last result.
Gauges gauges(bool running, const SpeedProgress& prog, const std::optional<PerfRecord>& last);
// Writing fills the first half of the bar, reading the second.
double speedBar(const SpeedProgress& prog);
// The line under the bar while running; the last result's line when idle; empty without one.
QString speedStatus(bool running, const SpeedProgress& prog, int sizeGB,
                    const std::optional<PerfRecord>& last);
// The size picker: "1 GB", "2 GB", "5 GB"; a size that is none of them shows the second.
QStringList sizeItems();
int sizeIndex(int sizeGB);
int sizeAt(int index);
QString speedNote();

// --- RAM card.
// Capacity, type, speed, maker, fitting, pressure and swap; the optional facts only when known.
QList<DetailItem> ramRows(const RAMInfo& info);
// "Slot 1: 8 GB DDR4 · Slot 2: trống"; empty without slots.
QString slotsLine(const QList<RAMSlot>& slots);
// The name of test pattern 0 … 4 (clamped).
QString patternName(int index);
// "Lượt 1 · bài 1/5" while running.
QString runLine(const RAMProgress& prog);
QString errorsLine(std::int64_t errors);
QString claimLine(double allocatedGB);

// A result block: the run since launch, else the last stored one.
struct ResultBlock {
    std::int64_t errors = 0;
    double gb = 0;
    double w = 0;
    double rd = 0;
    double sec = 0;
    std::int64_t passes = 0;
    QString note; // empty: none
    bool operator==(const ResultBlock&) const = default;
};
// Nothing while running, or when there is neither a result nor a stored one.
std::optional<ResultBlock> ramShown(bool running, const std::optional<RAMResult>& result,
                                    const std::optional<PerfRecord>& last);
QString verdictText(std::int64_t errors);
QString detailText(const ResultBlock& b);
QString adviceText();
QString writeText(double gbs);
QString readText(double gbs);
QStringList passItems();
// Whether the test would test anything: a budget of at least 256 MiB.
bool ramCanStart(std::uint64_t availableBytes, std::uint64_t cap);
// The note under the controls, with the memory the test can reach.
QString budgetNote(std::uint64_t availableBytes, std::uint64_t cap);

// --- History card.
inline constexpr int kHistoryRows = 5;
QString historyIcon(const QString& kind);
QString historyWhen(const QDateTime& date);
QString historySummary(const PerfRecord& r);

} // namespace PerfRules
