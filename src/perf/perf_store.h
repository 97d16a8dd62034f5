#pragma once

#include "platform/user_setting.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

// One test result. SSD and RAM results share the shape; fields of the other kind hold 0.
struct PerfRecord {
    QUuid id;
    QDateTime date;      // when the test ended
    QString kind;        // "ssd" or "ram"
    double writeMBs = 0; // SSD, MB/s (10^6 bytes)
    double readMBs = 0;
    std::int64_t sizeGB = 0; // SSD test file, GiB
    std::int64_t errors = 0; // RAM: bad 64-bit words
    double testedGB = 0;     // RAM tested, GiB
    double writeGBs = 0;     // RAM, GB/s (10^9 bytes)
    double readGBs = 0;
    std::int64_t passes = 0;
    double seconds = 0;
    bool operator==(const PerfRecord&) const = default;
};

// The last twenty results, newest first, in the user defaults under "perfHistory.v1": UTF-8 JSON
// of an array of objects with exactly the twelve keys of PerfRecord; id as an upper-case UUID,
// date as seconds since 2001-01-01 00:00:00 UTC, sizeGB, errors and passes as integers. Nothing
// is cached: every call reads the stored value afresh.
namespace PerfStore {

inline constexpr int kLimit = 20;
inline const UserSetting<QByteArray> kHistory{"perfHistory.v1", {}};
// Seconds from 1970-01-01 to 2001-01-01, the stored dates' origin.
inline constexpr double kReferenceOffset = 978'307'200.0;

// The JSON form; decode answers nothing when any element lacks a key or has one of another type.
QByteArray encode(const QList<PerfRecord>& records);
std::optional<QList<PerfRecord>> decode(const QByteArray& json);

// The stored history; empty when nothing is stored or it cannot be decoded.
QList<PerfRecord> all(const UserDefaults& store);
// Puts record first and keeps the first twenty.
void add(const PerfRecord& record, UserDefaults& store);
std::optional<PerfRecord> lastSSD(const UserDefaults& store);
std::optional<PerfRecord> lastRAM(const UserDefaults& store);

// A stored figure as shown: absent when it cannot be real (not finite, negative or beyond any
// machine), since the history may have been edited by hand.
std::optional<double> figure(double value);
std::optional<std::int64_t> count(std::int64_t value);

} // namespace PerfStore
