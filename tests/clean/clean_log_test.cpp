/*
 * Exercises the CleanLog functions against a Store kept in memory. record appends a pair of
 * seconds since epoch and bytes under the cleanLog key and drops old entries. thisWeek sums the
 * entries from the start of the current local week. lastJunk and lastCare each read and write one
 * value. The tests also seed the store directly with hand-built lists, including malformed and
 * extreme ones, so the reading side is checked for tolerance and not only for round trips. Times
 * come from at() in a fixed zone and entries from entry(), so week boundaries fall on known
 * instants.
 */
#include "clean/clean_log.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTimeZone>
#include <QVariantList>

#include <limits>

namespace {

// Its values hash is public, so tests can plant raw entries and look at what was written. value()
// on a missing key returns an invalid QVariant.
class MemoryStore : public CleanLog::Store {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
    void remove(const QString& key) override { values.remove(key); }
    QHash<QString, QVariant> values;
};

// A fixed offset of seven hours has no daylight saving, so every local midnight in these tests is
// a real instant.
const QTimeZone kHanoi(7 * 3600);

QDateTime at(int y, int m, int d, int hh, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm), kHanoi);
}

// Builds one entry in the stored shape: a two-element list of seconds since epoch and bytes, both
// as doubles.
QVariant entry(const QDateTime& when, double bytes)
{
    return QVariantList{static_cast<double>(when.toSecsSinceEpoch()), bytes};
}

} // namespace

TEST(CleanLog, RecordAppendsAndPrunes)
{
    MemoryStore s;
    const QDateTime now = at(2024, 3, 6, 12);
    // Recording zero bytes writes nothing, so the key is still absent afterwards.
    CleanLog::record(s, 0, now);
    EXPECT_FALSE(s.values.contains(QStringLiteral("cleanLog")));

    // After the record below, the 36-day-old entry is pruned, the 34-day-old one is kept and the
    // one-element list is dropped as malformed. Together with the new entry, that leaves two.
    s.setValue(QStringLiteral("cleanLog"),
               QVariantList{entry(now.addDays(-36), 1), entry(now.addDays(-34), 2), QVariantList{5.0}});
    // Three billion is past the 32-bit range, and the double holds it exactly, as the 3e9 check
    // shows.
    CleanLog::record(s, 3'000'000'000LL, now);
    const QVariantList log = s.value(QStringLiteral("cleanLog")).toList();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].toList()[1].toDouble(), 2);
    EXPECT_EQ(log[1].toList()[0].toDouble(), static_cast<double>(now.toSecsSinceEpoch()));
    EXPECT_EQ(log[1].toList()[1].toDouble(), 3e9);
}

TEST(CleanLog, MalformedLogCountsAsEmpty)
{
    // A plain string, an entry whose time is a string and a list holding a bare number are each
    // read as an empty log. The week total is 0, and recording leaves only the new entry.
    const QVariant bad[] = {
        QVariant(QStringLiteral("nonsense")),
        QVariant(QVariantList{QVariantList{QStringLiteral("1"), 2.0}}),
        QVariant(QVariantList{3.0}),
    };
    for (const QVariant& v : bad) {
        MemoryStore s;
        s.setValue(QStringLiteral("cleanLog"), v);
        EXPECT_EQ(CleanLog::thisWeek(s, at(2024, 3, 6, 12)), 0);
        CleanLog::record(s, 7, at(2024, 3, 6, 12));
        EXPECT_EQ(s.value(QStringLiteral("cleanLog")).toList().size(), 1);
    }
}

TEST(CleanLog, WeekStartsOnMondayInTheLocalZone)
{
    MemoryStore s;
    const QDateTime monday = at(2024, 3, 4, 0);
    // Entries fall one minute before Monday midnight (1000), exactly at midnight (20), at Monday
    // 09:00 (300), and one minute after midnight (4). The last one carries a third value.
    s.setValue(QStringLiteral("cleanLog"),
               QVariantList{entry(at(2024, 3, 3, 23, 59), 1000), entry(monday, 20),
                            entry(at(2024, 3, 4, 9), 300),
                            QVariantList{static_cast<double>(monday.toSecsSinceEpoch()) + 60, 4, 99}});
    // The week starts at this Monday's midnight, so 20 + 300 + 4 = 324. An entry exactly at the
    // start counts, and the three-element entry counts by its first two values.
    EXPECT_EQ(CleanLog::thisWeek(s, at(2024, 3, 4, 10)), 324);
    EXPECT_EQ(CleanLog::thisWeek(s, at(2024, 3, 10, 23, 59)), 324);
    // One minute before Monday the week began seven days earlier, so the 1000 joins. The Monday
    // entries still count although they lie after now, giving 1324.
    EXPECT_EQ(CleanLog::thisWeek(s, at(2024, 3, 3, 23, 59)), 1324);
    // The next Monday's midnight opens a new week with nothing in it.
    EXPECT_EQ(CleanLog::thisWeek(s, at(2024, 3, 11, 0)), 0);
}

TEST(CleanLog, WeekStartsAtTheFirstMomentOfAMondayWithoutMidnight)
{
    // Monday 22 March 2021 in Tehran went from 23:59:59 straight to 01:00.
    const QTimeZone tehran("Asia/Tehran");
    ASSERT_TRUE(tehran.isValid());
    const auto local = [&](int d, int hh, int mm) {
        return QDateTime(QDate(2021, 3, d), QTime(hh, mm), tehran);
    };
    MemoryStore s;
    s.setValue(QStringLiteral("cleanLog"),
               QVariantList{entry(local(21, 23, 30), 1000), entry(local(22, 1, 0), 20),
                            entry(local(23, 9, 0), 300)});
    // At Wednesday noon the week starts at Monday 01:00, the first moment that day has. So 20 +
    // 300 = 320, and Sunday's 1000 stays out.
    EXPECT_EQ(CleanLog::thisWeek(s, local(24, 12, 0)), 320);
}

TEST(CleanLog, LastJunkAndLastCare)
{
    MemoryStore s;
    EXPECT_EQ(CleanLog::lastJunk(s), 0);
    CleanLog::setLastJunk(s, 1'234'567'890'123LL);
    // The byte count is stored as a double, not as an integer type.
    EXPECT_EQ(s.value(QStringLiteral("lastJunkBytes")).typeId(), QMetaType::Double);
    EXPECT_EQ(CleanLog::lastJunk(s), 1'234'567'890'123LL);
    s.setValue(QStringLiteral("lastJunkBytes"), QStringLiteral("12"));
    // A string value is not parsed: it reads as 0.
    EXPECT_EQ(CleanLog::lastJunk(s), 0);

    EXPECT_FALSE(CleanLog::lastCare(s).has_value());
    const QDateTime when = at(2024, 5, 1, 8);
    CleanLog::setLastCare(s, when);
    EXPECT_EQ(CleanLog::lastCare(s), when);
    CleanLog::setLastCare(s, std::nullopt);
    // Setting no date removes the key instead of storing an empty value.
    EXPECT_FALSE(s.values.contains(QStringLiteral("lastCare")));
    s.setValue(QStringLiteral("lastCare"), 5.0);
    // A number where a date is expected reads as no date.
    EXPECT_FALSE(CleanLog::lastCare(s).has_value());
}

TEST(CleanLog, NumbersBeyondByteCountsAreHeldAtTheLimit)
{
    // A hand-edited or damaged preferences file can hold any double.
    MemoryStore s;
    const QDateTime now = at(2024, 3, 6, 12);
    const double huge = 1e300;
    s.setValue(QStringLiteral("cleanLog"), QVariantList{entry(now, huge), entry(now, huge)});
    // Two entries of 1e300 saturate to the int64 maximum instead of overflowing. A negative one
    // saturates to the minimum, and NaN adds 0.
    EXPECT_EQ(CleanLog::thisWeek(s, now), std::numeric_limits<std::int64_t>::max());
    s.setValue(QStringLiteral("cleanLog"), QVariantList{entry(now, -huge)});
    EXPECT_EQ(CleanLog::thisWeek(s, now), std::numeric_limits<std::int64_t>::min());
    s.setValue(QStringLiteral("cleanLog"),
               QVariantList{entry(now, std::numeric_limits<double>::quiet_NaN())});
    EXPECT_EQ(CleanLog::thisWeek(s, now), 0);

    s.setValue(QStringLiteral("lastJunkBytes"), huge);
    EXPECT_EQ(CleanLog::lastJunk(s), std::numeric_limits<std::int64_t>::max());
    // An unsigned value above the int64 maximum saturates the same way.
    s.setValue(QStringLiteral("lastJunkBytes"), std::numeric_limits<qulonglong>::max());
    EXPECT_EQ(CleanLog::lastJunk(s), std::numeric_limits<std::int64_t>::max());
}
