/*
 * Tests PerfStore, which keeps a history of performance records as one JSON array stored as a data
 * value under a single key of a MemoryDefaults store. `add` rewrites the whole array and `all`,
 * `lastSSD` and `lastRAM` decode it again on each call. The tests pin down the exact stored form,
 * including key names, integer versus real numbers, upper-case ids and dates counted in seconds
 * from 2001-01-01 UTC. They also check strict decoding, where one bad element empties the whole
 * history, the limit of twenty records with the newest first, and the lookup of the latest record
 * of each kind.
 */
#include "perf/perf_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The tests read and plant JSON under this key directly, without going through PerfStore. If it
// differed from the store's key, `storedArray` would come back empty and the assertions would
// fail.
const QString kKey = QStringLiteral("perfHistory.v1");

// Kind "ssd" fills only the disk fields, and any other kind fills the RAM fields, with `errors`
// set to n. Each call gets a fresh random id, so two records built with the same arguments still
// compare unequal. The date is a fixed instant plus n seconds: n = 3 gives 1,700,000,003,000 ms,
// so a larger n is always later.
PerfRecord record(const char* kind, int n)
{
    PerfRecord r;
    r.id = QUuid::createUuid();
    // `n` is widened to 64 bits before the multiplication so the product is done in qint64
    // arithmetic.
    r.date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL + qint64{n} * 1000, Qt::UTC);
    r.kind = QString::fromLatin1(kind);
    if (r.kind == u"ssd") {
        r.writeMBs = 1234.5 + n;
        r.readMBs = 2345.25;
        r.sizeGB = 2;
    } else {
        r.errors = n;
        r.testedGB = 3.0;
        r.writeGBs = 10.5;
        r.readGBs = 12.25;
        r.passes = 2;
        r.seconds = 4.75;
    }
    return r;
}

QJsonArray storedArray(const MemoryDefaults& store)
{
    // A missing value becomes an empty byte array. QJsonDocument cannot parse that, and the array
    // of a null document is empty.
    return QJsonDocument::fromJson(store.dataValue(kKey).value_or(QByteArray())).array();
}

void storeJson(MemoryDefaults& store, const QByteArray& json)
{
    store.setValue(kKey, json);
}

// A one-record SSD history in the stored form. StrictDecoding builds each of its cases by
// replacing one substring of this text, so every `from` string in that table must occur here
// verbatim.
const char* kOne = R"([{"id":"0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F","date":0,"kind":"ssd","writeMBs":1500.5,
    "readMBs":2800,"sizeGB":2,"errors":0,"testedGB":0,"writeGBs":0,"readGBs":0,"passes":0,"seconds":0}])";

} // namespace

TEST(PerfStore, StoredFormIsExact)
{
    MemoryDefaults store;
    PerfRecord r = record("ram", 3);
    r.id = QUuid::fromString(QStringLiteral("0e5a4f3c-1b2d-4c6e-8f70-9a1b2c3d4e5f"));
    r.date = QDateTime::fromMSecsSinceEpoch(978'307'200'500LL, Qt::UTC); // 2001-01-01 00:00:00.5 UTC
    PerfStore::add(r, store);

    // The history must be stored as bytes, not as text. A QString holding valid JSON is read back
    // as an empty history.
    ASSERT_TRUE(store.value(kKey).typeId() == QMetaType::QByteArray) << "a data value";
    const QJsonArray a = storedArray(store);
    ASSERT_EQ(a.size(), 1);
    const QJsonObject o = a[0].toObject();
    // QJsonObject::keys returns the keys sorted. All twelve fields are written for every kind, so
    // a RAM record still carries `sizeGB`, `readMBs` and `writeMBs`.
    EXPECT_EQ(o.keys(), (QStringList{"date", "errors", "id", "kind", "passes", "readGBs", "readMBs",
                                     "seconds", "sizeGB", "testedGB", "writeGBs", "writeMBs"}));
    // The id was given in lower case but is written in upper case.
    EXPECT_EQ(o["id"].toString(), QStringLiteral("0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F"));
    // The stored date is seconds from 2001-01-01 UTC: (978,307,200,500 − 978,307,200,000) / 1000 =
    // 0.5.
    EXPECT_DOUBLE_EQ(o["date"].toDouble(), 0.5);
    EXPECT_EQ(o["kind"].toString(), QStringLiteral("ram"));
    // The three count fields must come out of the JSON as 64-bit integers, not as reals.
    for (const char* key : {"sizeGB", "errors", "passes"})
        EXPECT_EQ(o[QLatin1String(key)].toVariant().typeId(), QMetaType::LongLong) << key << " is an integer";
    EXPECT_EQ(o["errors"].toInteger(), 3);
    EXPECT_DOUBLE_EQ(o["seconds"].toDouble(), 4.75);

    // The round trip must reproduce every field, including the half-second date.
    EXPECT_EQ(PerfStore::all(store), QList<PerfRecord>{r});

    // Written by another program: reference date 0, integers and reals as JSON numbers.
    storeJson(store, kOne);
    // A stored date of 0 is the 2001 reference instant. A real field written without a fraction,
    // such as `"readMBs":2800`, is still accepted.
    const QList<PerfRecord> read = PerfStore::all(store);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].date, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(read[0].id, QUuid::fromString(QStringLiteral("0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F")));
    EXPECT_DOUBLE_EQ(read[0].readMBs, 2800);
    EXPECT_EQ(read[0].sizeGB, 2);
}

TEST(PerfStore, StrictDecoding)
{
    // Each case swaps one substring of kOne and states whether the single record should still
    // decode. Since that record is an SSD record, `lastSSD` must follow the same outcome.
    struct {
        const char* name;
        const char* from; // replaced in kOne
        const char* to;
        bool decodes;
    } cases[] = {
        {"an additional key", R"("seconds":0)", R"("seconds":0,"note":"x")", true},
        {"a lower-case id", "0E5A4F3C", "0e5a4f3c", true},
        {"seconds missing", R"(,"seconds":0)", "", false},
        {"an integer with a fraction", R"("sizeGB":2)", R"("sizeGB":2.5)", false},
        {"an integer as text", R"("passes":0)", R"("passes":"0")", false},
        {"a number as text", R"("writeMBs":1500.5)", R"("writeMBs":"1500.5")", false},
        {"a null", R"("readGBs":0)", R"("readGBs":null)", false},
        {"a Boolean", R"("seconds":0)", R"("seconds":false)", false},
        {"kind not text", R"("kind":"ssd")", R"("kind":1)", false},
        {"no id", R"("id":"0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F",)", "", false},
        {"an id that is no UUID", "0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F", "0E5A4F3C", false},
        {"an id in braces", R"("0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F")",
         R"("{0E5A4F3C-1B2D-4C6E-8F70-9A1B2C3D4E5F}")", false},
        {"date as text", R"("date":0)", R"("date":"0")", false},
        {"not an array", "[{", "{\"x\":[{", false},
    };
    for (const auto& c : cases) {
        QByteArray json(kOne);
        // If a `from` string stopped matching, `replace` would do nothing and the case would
        // silently test the unchanged kOne.
        ASSERT_TRUE(json.contains(c.from)) << c.name;
        json.replace(c.from, c.to);
        MemoryDefaults store;
        storeJson(store, json);
        EXPECT_EQ(PerfStore::all(store).size(), c.decodes ? 1 : 0) << c.name;
        EXPECT_EQ(PerfStore::lastSSD(store).has_value(), c.decodes) << c.name;
    }

    // One bad element spoils the whole history, SSD records included.
    MemoryDefaults store;
    // Builds a two-element array. `mid(1).chopped(1)` strips the outer brackets of kOne, and the
    // second copy loses its `seconds` key.
    storeJson(store, QByteArray("[") + QByteArray(kOne).mid(1).chopped(1) + "," +
                         QByteArray(kOne).mid(1).chopped(1).replace(R"(,"seconds":0)", "") + "]");
    EXPECT_TRUE(PerfStore::all(store).isEmpty());
    EXPECT_FALSE(PerfStore::lastSSD(store));

    // Malformed JSON, a value of another type, nothing at all.
    storeJson(store, "[{");
    EXPECT_TRUE(PerfStore::all(store).isEmpty());
    // A text value, even a valid JSON text, is not read as a history.
    store.setValue(kKey, QStringLiteral("[]"));
    EXPECT_TRUE(PerfStore::all(store).isEmpty());
    store.remove(kKey);
    EXPECT_TRUE(PerfStore::all(store).isEmpty());
    EXPECT_FALSE(PerfStore::lastSSD(store));
    EXPECT_FALSE(PerfStore::lastRAM(store));
}

TEST(PerfStore, AddKeepsTwentyNewestFirst)
{
    MemoryDefaults store;
    // An undecodable history counts as empty and is replaced.
    storeJson(store, "not json");
    PerfStore::add(record("ssd", 0), store);
    EXPECT_EQ(PerfStore::all(store).size(), 1);

    QList<PerfRecord> added;
    // Twenty-one records are added in total, counting the n = 0 record. `added` mirrors the
    // expected newest-first list by prepending, so its equality with `all` shows both the order
    // and that only the oldest record was dropped.
    for (int i = 1; i <= 20; ++i) {
        // Odd i gives a RAM record and even i an SSD record, so both kinds are interleaved in the
        // history.
        added.prepend(record(i % 2 ? "ram" : "ssd", i));
        PerfStore::add(added.first(), store);
    }
    const QList<PerfRecord> all = PerfStore::all(store);
    EXPECT_EQ(all, added) << "the first record was dropped";

    // An additional stored key is read and dropped when the history is written again.
    QByteArray json(kOne);
    // `replace` edits `json` in place and returns it. The stored history is kOne's record plus an
    // unknown `note` key.
    storeJson(store, json.replace(R"("seconds":0)", R"("seconds":0,"note":"x")"));
    PerfStore::add(record("ram", 1), store);
    // The new record is at index 0 and kOne's re-encoded record at index 1. Re-encoding writes
    // only the known fields, so `note` is gone.
    EXPECT_FALSE(storedArray(store)[1].toObject().contains(QStringLiteral("note")));
    EXPECT_EQ(PerfStore::all(store).size(), 2);
}

TEST(PerfStore, LastOfEachKind)
{
    MemoryDefaults store;
    // This record has SSD measurements but the kind "gpu", and it is added last. It must be
    // ignored by both lookups, which therefore select by `kind` and not by field contents or
    // position.
    PerfRecord other = record("ssd", 9);
    other.kind = QStringLiteral("gpu");
    const PerfRecord ssd = record("ssd", 1);
    const PerfRecord ram1 = record("ram", 2);
    const PerfRecord ram2 = record("ram", 3);
    for (const PerfRecord& r : {ssd, ram1, ram2, other})
        PerfStore::add(r, store);
    // ram2 is both the later-added and the later-dated RAM record, so either ordering yields it.
    EXPECT_EQ(PerfStore::lastRAM(store), ram2);
    EXPECT_EQ(PerfStore::lastSSD(store), ssd);

    MemoryDefaults onlyRam;
    PerfStore::add(ram1, onlyRam);
    // With no record of the kind, the lookup returns an empty optional.
    EXPECT_FALSE(PerfStore::lastSSD(onlyRam));
}
