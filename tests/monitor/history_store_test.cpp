/*
 * Checks the store of daily health samples from end to end: where its file lives, one sample per
 * local day, the cap on kept days, strict decoding, and what happens to unreadable files and
 * failed writes. Each test builds a HistoryStore on a file in a scratch folder and records
 * HealthReports with recordIfNeeded. It then waits on the store's writer with flush and reads the
 * file back through a fresh store or through decode. Failed background saves show up in
 * writer()->failure(), which the tests poll with waitUntil.
 */
#include "foundation/launch_log.h"
#include "health/health_report.h"
#include "monitor/history_store.h"
#include "platform/latest_writer.h"

#include "file_helpers.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <chrono>

namespace {

// Decimal gigabytes, so 1000 * kGB total with 400 * kGB free gives the 40 percent free that the
// samples report.
constexpr std::int64_t kGB = 1'000'000'000;

// Builds a QDateTime in local time, at noon unless an hour is given.
QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// A scanned laptop: battery 91 %, 312 cycles, a drive 3 % worn with 400 of 1000 GB free.
HealthReport scanned(std::int64_t health = 91)
{
    // Starts from the launch placeholder, which recordIfNeeded skips for lacking a drive size, so
    // setting totalBytes below is what makes this report recordable.
    HealthReport r = HealthReport::placeholder();
    r.battery.present = true;
    r.battery.cycleCount = 312;
    BatteryAnalysis a;
    a.truePct = health;
    r.battery.truth = a;
    r.ssd.smartStatus = u8("Verified");
    r.ssd.smart.ok = 1;
    r.ssd.smart.percent_used = 3;
    // 2,461,000 NVMe data units of 512,000 bytes each come to about 1.26e12 bytes, which is the
    // 1.26 TB that FilesOfBothLayouts expects.
    r.ssd.smart.data_units_written = 2'461'000;
    r.ssd.totalBytes = 1000 * kGB;
    r.ssd.freeBytes = 400 * kGB;
    return r;
}

// A file of n daily samples starting 2020-01-01, with an optional extra member in the first.
QByteArray fileOf(int n, const char* extraKey = nullptr, const QJsonValue& extra = {})
{
    QJsonArray array;
    const QDateTime start = at(2020, 1, 1);
    // Rows fall on consecutive days, each with the store's own day string and a whole-second
    // timestamp as a JSON number, so decode accepts every row.
    for (int i = 0; i < n; ++i) {
        const QDateTime when = start.addDays(i);
        QJsonObject o{{QStringLiteral("day"), HistoryStore::dayOf(when)},
                      {QStringLiteral("ts"), double(when.toSecsSinceEpoch())},
                      {QStringLiteral("score"), 90}};
        // Only the first row gets the extra member, and one row is enough for hasSampleData or for
        // the key to show in the file.
        if (i == 0 && extraKey)
            o.insert(QLatin1String(extraKey), extra);
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Waits until the store's file holds every day recorded so far.
void flushed(const HistoryStore& store)
{
    // A failed ASSERT here ends only this helper, so the calling test goes on to check the file
    // anyway.
    ASSERT_TRUE(store.writer()->flush(std::chrono::seconds(10)));
}

QStringList namesIn(const QString& folder)
{
    // Hidden entries and folders are listed too and sorted by name, so an equality check proves
    // that no other entry, such as a leftover temporary file, was made.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(HistoryStore, FilesOfBothLayouts)
{
    EXPECT_EQ(HistoryStore::fileInDataHome(u8("/home/an/.local/share")),
              u8("/home/an/.local/share/Kelvaro/history.json"));
    EXPECT_EQ(HistoryStore::fileInMacHome(u8("/Users/an")),
              u8("/Users/an/Library/Application Support/Kelvaro/history.json"));

    // A fixture home in the Mac layout: the folders are made on the first save, and a new store
    // reads back what the first one wrote.
    TempTree home;
    const QString file = HistoryStore::fileInMacHome(home.root());
    HistoryStore first(file);
    first.recordIfNeeded(scanned(), at(2026, 3, 9));
    flushed(first);
    ASSERT_TRUE(QFile::exists(file));
    // Sample equality covers every field, so a round trip that lost any field would fail here.
    HistoryStore second(file);
    ASSERT_EQ(second.samples().size(), 1);
    EXPECT_EQ(second.samples(), first.samples());
    const HistorySample& s = second.samples().first();
    EXPECT_EQ(s.day, u8("2026-03-09"));
    EXPECT_EQ(s.batteryHealth, 91);
    EXPECT_EQ(s.cycles, 312);
    EXPECT_EQ(s.ssdUsedPct, 3);
    // dataWrittenTB is optional, and it has a value because scanned sets smart.ok to 1.
    EXPECT_NEAR(*s.dataWrittenTB, 1.26, 0.001);
    // 400 of 1000 GB free gives 40.
    EXPECT_EQ(s.ssdFreePct, 40);
    EXPECT_EQ(s.score, scanned().overallScore());
    // Rows that the store records itself are not marked as demonstration samples.
    EXPECT_FALSE(s.sample);
}

TEST(HistoryStore, OneSamplePerLocalDay)
{
    TempTree t;
    HistoryStore store(t.path(u8("history.json")));
    int changes = 0;
    // Counts changed signals: the placeholder adds none, each of the two new days adds one, and
    // the ignored same-day call adds none, so the total is 2.
    QObject::connect(&store, &Observable::changed, &store, [&changes] { ++changes; });

    // The launch placeholder has no drive size: nothing, not even a file.
    store.recordIfNeeded(HealthReport::placeholder(), at(2026, 3, 9, 8));
    EXPECT_TRUE(store.samples().isEmpty());
    // Nothing is written while nothing has been recorded.
    EXPECT_FALSE(QFile::exists(store.url()));

    store.recordIfNeeded(scanned(91), at(2026, 3, 9, 9));
    store.recordIfNeeded(scanned(70), at(2026, 3, 9, 23, 59)); // same day: the first one stays
    ASSERT_EQ(store.samples().size(), 1);
    EXPECT_EQ(store.samples().first().batteryHealth, 91);
    store.recordIfNeeded(scanned(70), at(2026, 3, 10, 0, 1)); // just after midnight: a new day
    ASSERT_EQ(store.samples().size(), 2);
    EXPECT_EQ(store.samples().last().batteryHealth, 70);
    EXPECT_EQ(store.dayCount(), 2);
    EXPECT_EQ(changes, 2);
    flushed(store);
    EXPECT_EQ(HistoryStore(store.url()).samples(), store.samples());

    // No battery: neither health nor cycles; no drive record: no wear, no data written.
    HealthReport desktop = scanned();
    desktop.battery = BatteryInfo{};
    desktop.ssd.smart.ok = 0;
    const HistorySample s = HistorySample::from(desktop, at(2026, 3, 11));
    // An optional with no value converts to false, so this checks that all four stayed empty.
    EXPECT_FALSE(s.batteryHealth || s.cycles || s.ssdUsedPct || s.dataWrittenTB);
    const QJsonObject o = QJsonDocument::fromJson(HistoryStore::encode({s})).array().first().toObject();
    // QJsonObject lists its keys in sorted order, which is why the expected list is alphabetical;
    // empty optionals are left out of the encoding instead of being written as null.
    EXPECT_EQ(o.keys(), (QStringList{u8("day"), u8("score"), u8("ssdFreePct"), u8("ts")})); // never null

    // A battery whose health was not read: its cycles, and that it is there.
    HealthReport unread = desktop;
    unread.battery.present = true;
    unread.battery.cycleCount = 87;
    const HistorySample u = HistorySample::from(unread, at(2026, 3, 11));
    EXPECT_FALSE(u.batteryHealth);
    EXPECT_EQ(u.cycles, 87);
    EXPECT_EQ(u.batteryPresent, true);
    // batteryPresent survives encode and decode even with no health figure beside it.
    EXPECT_EQ(HistoryStore::decode(HistoryStore::encode({u})), QList<HistorySample>{u});
}

TEST(HistoryStore, TenYearsAreKept)
{
    TempTree t;
    // A longer file loads whole and is cut to the newest 3650 at the next recorded day.
    const QString file = t.write(u8("history.json"), fileOf(HistoryStore::kLimit + 2));
    HistoryStore store(file);
    ASSERT_EQ(store.samples().size(), HistoryStore::kLimit + 2);
    // Adding a day makes kLimit + 3 rows, so the three oldest go and the old index 3 becomes the
    // first.
    const HistorySample third = store.samples()[3];
    store.recordIfNeeded(scanned(), at(2040, 1, 1));
    ASSERT_EQ(store.samples().size(), HistoryStore::kLimit);
    EXPECT_EQ(store.samples().first(), third);
    EXPECT_EQ(store.samples().last().day, u8("2040-01-01"));
    store.recordIfNeeded(scanned(), at(2040, 1, 2));
    // Each further day drops one old row, so the size stays at kLimit.
    EXPECT_EQ(store.samples().size(), HistoryStore::kLimit);
    flushed(store);
    EXPECT_EQ(HistoryStore(file).samples().size(), HistoryStore::kLimit);
}

TEST(HistoryStore, DemonstrationRowsAndUnknownKeys)
{
    TempTree t;
    // Only the first of the two rows carries sample:true, and that is enough for hasSampleData.
    const QString file = t.write(u8("history.json"), fileOf(2, "sample", true));
    HistoryStore store(file);
    EXPECT_TRUE(store.hasSampleData());
    store.recordIfNeeded(scanned(), at(2026, 3, 9));
    flushed(store);
    // The flag is written back with its row, so the rewritten file is still known to hold
    // demonstration data.
    EXPECT_TRUE(readAll(file).contains("\"sample\":true"));
    EXPECT_TRUE(HistoryStore(file).hasSampleData());

    const QString other = t.write(u8("other.json"), fileOf(2, "extraKey", 7));
    HistoryStore withExtra(other);
    ASSERT_EQ(withExtra.samples().size(), 2);
    // An unknown key neither marks demonstration data nor blocks loading, and the rewrite at the
    // next recorded day leaves it out.
    EXPECT_FALSE(withExtra.hasSampleData());
    withExtra.recordIfNeeded(scanned(), at(2026, 3, 9));
    flushed(withExtra);
    EXPECT_FALSE(readAll(other).contains("extraKey"));
}

TEST(HistoryStore, DecodesStrictly)
{
    struct Case {
        const char* json;
        int count; // -1: undecodable
    };
    // One bad row rejects the whole input. The top level must be an array of objects, day a
    // string, ts a number, score a whole number in range, cycles a number, and sample and
    // batteryPresent booleans. A missing score, null members, unknown keys and fractional ts
    // values are all accepted.
    const std::vector<Case> cases = {
        {"[]", 0},
        {R"([{"day":"a","ts":1,"score":90,"batteryHealth":null,"future":"x"}])", 1},
        {R"([{"day":"a","ts":1.5,"score":90,"dataWrittenTB":2,"sample":false}])", 1},
        {"", -1},
        {"null", -1},
        {R"({"day":"a","ts":1,"score":90})", -1},
        {R"([{"day":"a","ts":1,"score":90},)", -1},
        {R"([{"day":"a","ts":1}])", 1}, // a day without a score reading
        {R"([{"day":"a","ts":1,"score":91.5}])", -1},
        {R"([{"day":"a","ts":1,"score":1e30}])", -1},
        {R"([{"day":"a","ts":1,"score":"90"}])", -1},
        {R"([{"day":"a","ts":"1","score":90}])", -1},
        {R"([{"day":7,"ts":1,"score":90}])", -1},
        {R"([{"day":"a","ts":1,"score":90,"cycles":"312"}])", -1},
        {R"([{"day":"a","ts":1,"score":90,"sample":1}])", -1},
        {R"([{"day":"a","ts":1,"score":90,"batteryPresent":true}])", 1},
        {R"([{"day":"a","ts":1,"score":90,"batteryPresent":"yes"}])", -1},
        {R"([{"day":"a","ts":1,"score":90}, 5])", -1},
    };
    for (const Case& c : cases) {
        const auto decoded = HistoryStore::decode(QByteArray(c.json));
        // decode returns an empty optional for input it cannot decode, which counts here as -1.
        EXPECT_EQ(decoded ? int(decoded->size()) : -1, c.count) << c.json;
    }

    // Sorted by time; equal times keep their order in the file.
    const auto sorted = HistoryStore::decode(
        R"([{"day":"c","ts":30,"score":1},{"day":"a","ts":10,"score":1},{"day":"b1","ts":20,"score":1},{"day":"b2","ts":20,"score":1}])");
    ASSERT_TRUE(sorted);
    QStringList days;
    for (const HistorySample& s : *sorted)
        days << s.day;
    EXPECT_EQ(days, (QStringList{u8("a"), u8("b1"), u8("b2"), u8("c")}));

    // What is written reads back the same, whatever the texts hold.
    HistorySample odd;
    // Quotes, a backslash, a newline, a control character and a non-ASCII letter all have to be
    // escaped and then restored exactly.
    odd.day = u8("a\"b\\c\n\u0001é");
    // The fraction .125 is exact in binary, so the timestamp can be compared for equality after
    // the round trip.
    odd.ts = 1773057600.125;
    odd.dataWrittenTB = 1.26;
    odd.batteryPresent = true;
    odd.sample = false;
    EXPECT_EQ(HistoryStore::decode(HistoryStore::encode({odd})), QList<HistorySample>{odd});

    // A large file decodes whole.
    const auto large = HistoryStore::decode(fileOf(20'000));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), 20'000);
}

TEST(HistoryStore, AnUnreadableFileIsKeptAsideNotOverwritten)
{
    // The bad inputs are empty, cut short, a mistyped score, and valid JSON pushed past
    // kMaxFileBytes by leading spaces.
    const std::vector<QByteArray> bad = {"", "[{\"day\":\"a\",\"ts\":1",
                                         R"([{"day":"a","ts":1,"score":"90"}])",
                                         QByteArray(HistoryStore::kMaxFileBytes + 1, ' ') + fileOf(1)};
    for (const QByteArray& bytes : bad) {
        TempTree t;
        const QString file = t.write(u8("history.json"), bytes);
        HistoryStore store(file);
        EXPECT_TRUE(store.samples().isEmpty());
        // Loading leaves the bad file untouched; it is moved only once a day is recorded.
        EXPECT_EQ(readAll(file), bytes); // loading changes nothing
        store.recordIfNeeded(scanned(), at(2026, 3, 9, 10));
        flushed(store);
        // The bad file is renamed with a bad- suffix built from the UTC date and time of the
        // recording, and a fresh history.json holds the new day.
        EXPECT_EQ(namesIn(t.root()),
                  (QStringList{u8("history.json"), u8("history.json.bad-20260309-") +
                                                       at(2026, 3, 9, 10).toUTC().toString(u8("HHmmss"))}));
        // The renamed file keeps the original bytes.
        EXPECT_EQ(readAll(t.path(namesIn(t.root()).last())), bytes);
        EXPECT_EQ(HistoryStore(file).samples().size(), 1);
    }
}

TEST(HistoryStore, NothingIsSavedWhenTheBadFileCannotBeKeptAside)
{
    TempTree t;
    const QString file = t.write(u8("history.json"), "garbage");
    const QDateTime now = at(2026, 3, 9, 10);
    // The name it would be kept under is taken.
    t.mkdir(u8("history.json.bad-") + now.toUTC().toString(u8("yyyyMMdd-HHmmss")));
    HistoryStore store(file);
    store.recordIfNeeded(scanned(), now);
    store.recordIfNeeded(scanned(), now.addDays(1));
    // Both days stay in memory even though neither save could get past the bad file.
    EXPECT_EQ(store.samples().size(), 2); // kept in memory
    flushed(store);
    // The unreadable file is not overwritten while it cannot be kept aside.
    EXPECT_EQ(readAll(file), QByteArray("garbage"));
    // Told as a save that failed: the name it would be kept under is a folder.
    ASSERT_TRUE(waitUntil([&store] { return store.writer()->failure().has_value(); }));
    EXPECT_EQ(store.writer()->failure()->code, EISDIR);
}

TEST(HistoryStore, AFailedWriteIsLoggedAndToldAndKeepsTheSamplesForTheNextSave)
{
    TempTree t;
    // Logs into a scratch folder so the failure line can be read back after stopForTesting.
    LaunchLog::start(t.mkdir(u8("log")));
    // The folder the file belongs in is a file: nothing can be written.
    const QString blocker = t.write(u8("Kelvaro"), "x");
    const QString file = t.path(u8("Kelvaro/history.json"));
    HistoryStore store(file);
    store.recordIfNeeded(scanned(), at(2026, 3, 9));
    EXPECT_EQ(store.samples().size(), 1);
    flushed(store);
    LaunchLog::stopForTesting();
    EXPECT_FALSE(QFile::exists(file));
    const QString log = QString::fromUtf8(readAll(t.path(u8("log/launch.log"))));
    EXPECT_TRUE(
        log.contains(u8("history not stored in ") + file + u8(": ") + WriteResult::failed(ENOTDIR).error))
        << log.toStdString();
    ASSERT_TRUE(waitUntil([&store] { return store.writer()->failure().has_value(); }));
    EXPECT_EQ(store.writer()->failure()->code, ENOTDIR);

    // With the blocker gone, the next recorded day saves both the earlier day and the new one, and
    // the failure is cleared.
    ASSERT_TRUE(QFile::remove(blocker));
    store.recordIfNeeded(scanned(), at(2026, 3, 10));
    flushed(store);
    EXPECT_EQ(HistoryStore(file).samples().size(), 2);
    ASSERT_TRUE(waitUntil([&store] { return !store.writer()->failure(); }));
}

TEST(HistoryStore, AFullDiskKeepsTheSavedDays)
{
    TempTree t;
    const SmallDisk disk(t.mkdir(u8("disk")));
    if (!disk.ok())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    // A month of days (about 4 KiB) and a larger history, each on a full disk.
    for (const int days : {30, 200}) {
        SCOPED_TRACE(days);
        // Each round starts with neither the filler nor the history file left by the round before.
        QFile::remove(disk.path(u8("filler")));
        const QString file = disk.path(u8("history.json"));
        QFile::remove(file);
        HistoryStore earlier(file);
        for (int i = 0; i < days; ++i)
            earlier.recordIfNeeded(scanned(), at(2026, 1, 1).addDays(i));
        flushed(earlier);
        const QByteArray saved = readAll(file);
        ASSERT_EQ(HistoryStore(file).samples().size(), days);
        ASSERT_TRUE(disk.fill());

        HistoryStore store(file);
        store.recordIfNeeded(scanned(), at(2026, 1, 1).addDays(days));
        EXPECT_EQ(store.samples().size(), days + 1); // kept in memory
        flushed(store);
        ASSERT_TRUE(waitUntil([&store] { return store.writer()->failure().has_value(); }));
        EXPECT_EQ(store.writer()->failure()->code, ENOSPC);
        // The earlier file stays byte for byte.
        EXPECT_EQ(readAll(file), saved);
        // Only the filler and the history file exist, so the failed save left no partial file
        // behind.
        EXPECT_EQ(namesIn(disk.path(QString())), (QStringList{u8("filler"), u8("history.json")}));
    }
}
