/*
 * Tests UserDefaults, a typed key-value store: MemoryDefaults keeps values in memory, and
 * JsonDefaults adds a JSON file in which each value is an object with one type tag. Writes go
 * through a file writer that runs apart from the calling thread; fileWriter()->flush waits for it,
 * and failures reach LaunchLog and fileWriter()->failure(). The file tests cover reloading,
 * damaged or hand-written files, special files in the file's place, a blocked folder and a full
 * disk, checking that saved data is kept and that unread input is set aside beside the file.
 */
#include "foundation/launch_log.h"
#include "platform/latest_writer.h"
#include "platform/linux/json_defaults.h"
#include "platform/user_defaults.h"

#include "file_helpers.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>

#include <cerrno>
#include <chrono>
#include <cmath>

#include <sys/stat.h>

namespace {

// Carries milliseconds, so the date round trip below must keep them.
const QDateTime kWhen = QDateTime::fromMSecsSinceEpoch(1'700'000'123'456, Qt::UTC);

// One value of every kept type, under the keys the program uses.
void fill(UserDefaults& d)
{
    d.setValue(QStringLiteral("appLanguage"), QStringLiteral("en"));
    d.setValue(QStringLiteral("alerts.notify"), false);
    d.setValue(QStringLiteral("alerts.ssdBand"), 30);
    d.setValue(QStringLiteral("alerts.last.heat"), 1.7e9);
    d.setValue(QStringLiteral("lastJunkBytes"), 2.0); // a whole double stays a double
    // 2^53 + 1 has no exact double, so it only comes back as 9007199254740993 if integers are kept
    // as integers.
    d.setValue(QStringLiteral("big"), qint64(9'007'199'254'740'993));
    d.setValue(QStringLiteral("lastCare"), kWhen);
    // Thirteen bytes with a NUL inside and a byte after it, so data can't be stored as text.
    d.setValue(QStringLiteral("perfHistory.v1"), QByteArray("[{\"mb\":1}]\n\0x", 13));
    d.setValue(QStringLiteral("pinnedServices"), QStringList{QStringLiteral("a.b"), QStringLiteral("c.d")});
    // Nested lists of doubles, one of them whole, to check the types inside lists.
    d.setValue(QStringLiteral("cleanLog"),
               QVariantList{QVariantList{1.7e9, 1000.0}, QVariantList{1.8e9, 5.0}});
    d.setValue(QStringLiteral("dict"), QVariantMap{{QStringLiteral("k"), true}});
}

void expectFilled(const UserDefaults& d)
{
    EXPECT_EQ(d.stringValue(QStringLiteral("appLanguage")), QStringLiteral("en"));
    EXPECT_EQ(d.boolValue(QStringLiteral("alerts.notify")), false);
    // An int set as 30 reads back as a 64-bit LongLong.
    EXPECT_EQ(d.value(QStringLiteral("alerts.ssdBand")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(d.intValue(QStringLiteral("alerts.ssdBand")), 30);
    EXPECT_EQ(d.doubleValue(QStringLiteral("alerts.last.heat")), 1.7e9);
    EXPECT_EQ(d.value(QStringLiteral("lastJunkBytes")).typeId(), QMetaType::Double);
    EXPECT_EQ(d.intValue(QStringLiteral("big")), 9'007'199'254'740'993);
    EXPECT_EQ(d.dateValue(QStringLiteral("lastCare")), kWhen);
    EXPECT_EQ(d.dataValue(QStringLiteral("perfHistory.v1")), QByteArray("[{\"mb\":1}]\n\0x", 13));
    EXPECT_EQ(d.stringListValue(QStringLiteral("pinnedServices")),
              (QStringList{QStringLiteral("a.b"), QStringLiteral("c.d")}));
    const auto log = d.arrayValue(QStringLiteral("cleanLog"));
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), 2);
    // 5.0 inside a nested list is still a Double, not turned into an integer.
    EXPECT_EQ(log->at(1).toList().at(1).typeId(), QMetaType::Double);
    EXPECT_EQ(log->at(1).toList().at(1).toDouble(), 5.0);
    EXPECT_EQ(d.value(QStringLiteral("dict")).toMap().value(QStringLiteral("k")).typeId(), QMetaType::Bool);
}

// Waits until the store's file holds every change made so far.
void flushed(const UserDefaults& d)
{
    // Fails if the writer has not caught up within 10 seconds.
    ASSERT_TRUE(d.fileWriter()->flush(std::chrono::seconds(10)));
}

} // namespace

TEST(UserDefaults, TypedReadsRefuseOtherTypes)
{
    MemoryDefaults d;
    fill(d);
    const QString lang = QStringLiteral("appLanguage");
    const QString notify = QStringLiteral("alerts.notify");
    // A typed read gives nullopt whenever the stored type differs; text, Booleans and numbers are
    // not converted into one another.
    EXPECT_EQ(d.boolValue(lang), std::nullopt);
    EXPECT_EQ(d.intValue(lang), std::nullopt);
    EXPECT_EQ(d.stringValue(notify), std::nullopt);
    EXPECT_EQ(d.intValue(notify), std::nullopt); // a Boolean is not a number
    EXPECT_EQ(d.doubleValue(notify), std::nullopt);
    // A number is not read as a date.
    EXPECT_EQ(d.dateValue(QStringLiteral("alerts.last.heat")), std::nullopt);
    EXPECT_EQ(d.stringListValue(QStringLiteral("cleanLog")), std::nullopt); // not only texts
    EXPECT_EQ(d.boolValue(QStringLiteral("absent")), std::nullopt);
    // Numbers read either way; a double reads as an integer only when it is whole.
    EXPECT_EQ(d.doubleValue(QStringLiteral("alerts.ssdBand")), 30.0);
    d.setValue(QStringLiteral("lastJunkBytes"), 1234.0);
    // 1234.0 reads as the integer 1234; 1234.9 has a fraction and gives nullopt.
    EXPECT_EQ(d.intValue(QStringLiteral("lastJunkBytes")), 1234);
    d.setValue(QStringLiteral("lastJunkBytes"), 1234.9);
    EXPECT_EQ(d.intValue(QStringLiteral("lastJunkBytes")), std::nullopt);
}

TEST(UserDefaults, RemovingAndRefusingValues)
{
    MemoryDefaults d;
    const QString key = QStringLiteral("k");
    d.setValue(key, 5);
    d.setValue(key, QColor(Qt::red)); // not a kept type: refused, the old value stays
    EXPECT_EQ(d.intValue(key), 5);
    // NaN is refused like a foreign type, keeping the 5.
    d.setValue(key, std::nan(""));
    EXPECT_EQ(d.intValue(key), 5);
    // A list is refused whole when any one item is not a kept type.
    d.setValue(key, QVariantList{1, QColor(Qt::red)});
    EXPECT_EQ(d.intValue(key), 5);
    // An invalid QVariant removes the key, the same as remove below.
    d.setValue(key, QVariant());
    EXPECT_FALSE(d.value(key).isValid());
    d.setValue(key, 5);
    d.remove(key);
    EXPECT_FALSE(d.value(key).isValid());
}

TEST(JsonDefaults, EveryTypeSurvivesAReload)
{
    TempTree tree;
    const QString path = tree.path(QStringLiteral("config/Kelvaro/preferences.json"));
    {
        // The inner scope ends the first store before the same path is opened again, so the reload
        // reads what that store wrote.
        JsonDefaults d(path);
        fill(d);
        expectFilled(d);
    }
    JsonDefaults reloaded(path);
    expectFilled(reloaded);

    // remove reaches the file too: after the flush a new store finds the key gone.
    reloaded.remove(QStringLiteral("appLanguage"));
    flushed(reloaded);
    EXPECT_FALSE(JsonDefaults(path).value(QStringLiteral("appLanguage")).isValid());
}

TEST(JsonDefaults, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("preferences.json"), "{ not json");
    JsonDefaults d(path);
    // The damaged text yields no values at all.
    EXPECT_FALSE(d.value(QStringLiteral("appLanguage")).isValid());
    d.setValue(QStringLiteral("appLanguage"), QStringLiteral("vi"));
    flushed(d);

    // The first write moves the old file to a preferences.json.bad-* name with its bytes
    // unchanged, then the new file holds only the new value.
    const QStringList aside = QDir(tree.root()).entryList({QStringLiteral("preferences.json.bad-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(tree.path(aside.front())), QByteArray("{ not json"));
    EXPECT_EQ(JsonDefaults(path).stringValue(QStringLiteral("appLanguage")), QStringLiteral("vi"));
}

TEST(JsonDefaults, EntriesThatCannotBeDecodedAreLeftOut)
{
    TempTree tree;
    // Only "good" and "wholeDouble" have exactly one known tag with a value of that tag's form; an
    // untagged value, two tags, an unknown tag, a fraction under int, a date or data that can't be
    // read, and an array with one untagged item are each left out whole.
    const QString path = tree.write(QStringLiteral("preferences.json"), R"({
        "good": {"string": "en"},
        "untagged": "en",
        "twoTags": {"string": "a", "bool": true},
        "unknownTag": {"colour": "red"},
        "intWithFraction": {"int": 1.5},
        "badDate": {"date": "yesterday"},
        "badData": {"data": "***"},
        "badInnerItem": {"array": [{"int": 1}, 2]},
        "wholeDouble": {"double": 2}
    })");
    JsonDefaults d(path);
    EXPECT_EQ(d.stringValue(QStringLiteral("good")), QStringLiteral("en"));
    for (const char* key :
         {"untagged", "twoTags", "unknownTag", "intWithFraction", "badDate", "badData", "badInnerItem"})
        EXPECT_FALSE(d.value(QString::fromLatin1(key)).isValid()) << key;
    // A whole number under double stays a Double.
    EXPECT_EQ(d.value(QStringLiteral("wholeDouble")).typeId(), QMetaType::Double);
}

TEST(JsonDefaults, AFailedWriteKeepsTheValueInMemoryAndIsReportedOnce)
{
    TempTree tree;
    // A plain file named blocker stands where the folder must be created, so writing fails with
    // ENOTDIR.
    tree.write(QStringLiteral("blocker"), "a file where the folder should be");
    LaunchLog::start(tree.mkdir(QStringLiteral("log")));
    const QString path = tree.path(QStringLiteral("blocker/preferences.json"));
    JsonDefaults d(path);
    d.setValue(QStringLiteral("alerts.notify"), true);
    d.setValue(QStringLiteral("appLanguage"), QStringLiteral("en"));
    flushed(d);
    LaunchLog::stopForTesting();
    // The value set still reads back for this run although no file exists.
    EXPECT_EQ(d.boolValue(QStringLiteral("alerts.notify")), true);
    EXPECT_FALSE(QFile::exists(path));
    // Two changes failed, yet a single log line is written.
    EXPECT_EQ(
        launchLogLines(tree.path(QStringLiteral("log/launch.log")), QStringLiteral("preferences not stored")),
        QStringList{QStringLiteral("preferences not stored in ") + path + QStringLiteral(": ") +
                    WriteResult::failed(ENOTDIR).error +
                    QStringLiteral("; changes last until Kelvaro quits")});
    // The failure reaches the thread that made the store, as a value.
    ASSERT_TRUE(waitUntil([&d] { return d.fileWriter()->failure().has_value(); }));
    EXPECT_EQ(d.fileWriter()->failure()->code, ENOTDIR);
}

TEST(JsonDefaults, AFileWrittenByHandIsKeptAsideBeforeTheFirstRewrite)
{
    struct Case {
        const char* name;
        QByteArray text;
        QString ignored; // the log line's list; empty: nothing ignored, nothing set aside
    };
    // The log lists ignored keys in name order, not file order; in the last case every entry is
    // tagged, so there is no copy and no log line.
    const Case cases[] = {
        {"plain JSON", R"({"appLanguage": "vi", "alerts.notify": true, "good": {"string": "en"}})",
         QStringLiteral("alerts.notify, appLanguage")},
        {"a tag of the wrong form", R"({"lastCare": {"date": "yesterday"}, "good": {"string": "en"}})",
         QStringLiteral("lastCare")},
        {"the program's own form", R"({"good": {"string": "en"}})", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const QString path = tree.write(QStringLiteral("preferences.json"), c.text);
        LaunchLog::start(tree.mkdir(QStringLiteral("log")));
        JsonDefaults d(path);
        // Entries in the program's own form are read even when others in the same file are not.
        EXPECT_EQ(d.stringValue(QStringLiteral("good")), QStringLiteral("en"));
        // Nothing moves until the file is rewritten.
        EXPECT_EQ(readAll(path), c.text);
        d.setValue(QStringLiteral("onboardingSeen"), QStringLiteral("0.7"));
        d.setValue(QStringLiteral("appAppearance"), QStringLiteral("dark"));
        flushed(d);
        LaunchLog::stopForTesting();

        const QString log = tree.path(QStringLiteral("log/launch.log"));
        const QStringList aside = QDir(tree.root()).entryList({QStringLiteral("preferences.json.bad-*")});
        if (c.ignored.isEmpty()) {
            EXPECT_EQ(aside, QStringList());
            EXPECT_EQ(launchLogLines(log, QStringLiteral("preferences")), QStringList());
        } else {
            ASSERT_EQ(aside.size(), 1);
            // The set-aside copy is the hand-written text byte for byte; one line names the
            // ignored keys and one more, matched by "kept as", tells where the copy went.
            EXPECT_EQ(readAll(tree.path(aside.front())), c.text);
            EXPECT_EQ(
                launchLogLines(log, QStringLiteral("ignored")),
                QStringList{QStringLiteral("preferences: ignored what is not in the program's own form: ") +
                            c.ignored});
            EXPECT_EQ(launchLogLines(log, QStringLiteral("kept as")).size(), 1);
        }
        JsonDefaults reloaded(path);
        EXPECT_EQ(reloaded.stringValue(QStringLiteral("good")), QStringLiteral("en"));
        // The rewritten file holds both the kept entry and the new value.
        EXPECT_EQ(reloaded.stringValue(QStringLiteral("onboardingSeen")), QStringLiteral("0.7"));
    }
}

TEST(JsonDefaults, OnlyASmallRegularFileIsReadAndAnythingElseIsSetAside)
{
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> plant;
    };
    const Case cases[] = {
        // Opening a pipe for reading waits for a writer; reading a device never ends.
        {"a named pipe", [](const QString& p) { return ::mkfifo(fsName(p).constData(), 0600) == 0; }},
        {"a link to an endless device",
         [](const QString& p) { return makeLink(QStringLiteral("/dev/zero"), p); }},
        {"a file larger than any preferences",
         [](const QString& p) {
             QFile f(p);
             // One byte over kMaxFileBytes is enough to be refused.
             return f.open(QIODevice::WriteOnly) && f.resize(JsonDefaults::kMaxFileBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const QString path = tree.path(QStringLiteral("preferences.json"));
        ASSERT_TRUE(c.plant(path));
        LaunchLog::start(tree.mkdir(QStringLiteral("log")));
        JsonDefaults d(path);
        // No value is read from the pipe, the device link or the oversized file.
        EXPECT_FALSE(d.value(QStringLiteral("appLanguage")).isValid());
        d.setValue(QStringLiteral("appLanguage"), QStringLiteral("en"));
        flushed(d);
        LaunchLog::stopForTesting();

        const QString log = tree.path(QStringLiteral("log/launch.log"));
        // Each case gives exactly one "cannot read the preferences" line.
        EXPECT_EQ(launchLogLines(log, QStringLiteral("cannot read the preferences")).size(), 1);
        const QStringList aside =
            QDir(tree.root())
                .entryList({QStringLiteral("preferences.json.bad-*")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1);
        // Setting the entry aside frees the path, so the new file is written there.
        EXPECT_EQ(JsonDefaults(path).stringValue(QStringLiteral("appLanguage")), QStringLiteral("en"));
    }
}

TEST(JsonDefaults, AFullDiskKeepsTheSavedPreferences)
{
    TempTree tree;
    // A failed mount makes ok() false, and the test is skipped rather than failed.
    const SmallDisk disk(tree.mkdir(QStringLiteral("disk")));
    if (!disk.ok())
        GTEST_SKIP() << "a small file system cannot be mounted here (it needs root)";
    const QString path = disk.path(QStringLiteral("preferences.json"));
    // A few settings, and a file of some 20 KiB.
    for (const int pinned : {2, 300}) {
        SCOPED_TRACE(pinned);
        // Each round starts from a disk with no filler and no preferences file.
        QFile::remove(disk.path(QStringLiteral("filler")));
        QFile::remove(path);
        QStringList labels;
        for (int i = 0; i < pinned; ++i)
            labels << QStringLiteral("service.%1").arg(i);
        {
            JsonDefaults before(path);
            before.setValue(QStringLiteral("appLanguage"), QStringLiteral("vi"));
            before.setValue(QStringLiteral("pinnedServices"), labels);
        }
        // Leaving the scope ended the store, so the file read here is what it wrote.
        const QByteArray saved = readAll(path);
        ASSERT_EQ(JsonDefaults(path).stringListValue(QStringLiteral("pinnedServices")), labels);
        // From here on, writes to this disk fail for lack of space.
        ASSERT_TRUE(disk.fill());

        LaunchLog::start(tree.mkdir(QStringLiteral("log")));
        JsonDefaults d(path);
        d.setValue(QStringLiteral("appLanguage"), QStringLiteral("en"));
        d.setValue(QStringLiteral("alerts.notify"), false);
        flushed(d);
        LaunchLog::stopForTesting();
        EXPECT_EQ(d.stringValue(QStringLiteral("appLanguage")), QStringLiteral("en")); // for this run
        // The failed write leaves the old file byte for byte as it was.
        EXPECT_EQ(readAll(path), saved);
        EXPECT_EQ(
            QDir(disk.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("filler"), QStringLiteral("preferences.json")}));
        EXPECT_EQ(launchLogLines(tree.path(QStringLiteral("log/launch.log")),
                                 QStringLiteral("preferences not stored")),
                  QStringList{QStringLiteral("preferences not stored in ") + path + QStringLiteral(": ") +
                              WriteResult::failed(ENOSPC).error +
                              QStringLiteral("; changes last until Kelvaro quits")});
        // Removing the log keeps the next round's count to its own line.
        QFile::remove(tree.path(QStringLiteral("log/launch.log")));
    }
}
