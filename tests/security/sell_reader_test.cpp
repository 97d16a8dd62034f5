/*
 * Tests SellReader's parsers and its read() of a whole machine. parseLatestBackup turns tmutil's
 * printed path into an instant in a given zone, backupText explains why no backup was found, and
 * pairedCount counts devices in system_profiler JSON. read() is driven with a TempTree for files
 * and with recorded(), a ToolRunner that answers from a table and logs each call. The tests can
 * thus assert which tools ran, in what order, and how results and fallbacks combine.
 */
#include "lang_scope.h"
#include "plist_fixtures.h"
#include "test_support.h"

#include "security/sell_reader.h"

#include <QHash>

#include <gtest/gtest.h>

// Its own namespace: the reader's names are used unqualified here only.
namespace sell_reader_test {

using namespace SellReader;

namespace {

// Reads a recorded report from the fixtures' profiler folder as UTF-8.
QString profilerFixture(const char* name)
{
    return QString::fromUtf8(readAll(fixturePath(QStringLiteral("profiler/") + QString::fromUtf8(name))));
}

// Tool outputs by tool and first argument; anything not listed cannot be started, as on Linux.
ToolRunner recorded(const QHash<QString, ToolResult>& outputs, QStringList* calls)
{
    // The table is copied into the runner, but calls is a pointer, so the list must outlive the
    // runner. A call is keyed as the tool and its arguments joined by spaces. A missing key
    // answers exit code -1 with no output and a not-found error. Every call must carry a 30 s
    // timeout for system_profiler and 20 s for anything else.
    return [outputs, calls](const QString& tool, const QStringList& args, double timeout) {
        const QString call = tool + u' ' + args.join(u' ');
        calls->append(call);
        EXPECT_EQ(timeout, tool.endsWith(u"system_profiler") ? 30.0 : 20.0) << call.toStdString();
        return outputs.value(call, ToolResult{-1, QString(), QStringLiteral("No such file or directory")});
    };
}

// Keys written exactly as recorded() builds them.
const QString kLatest = QStringLiteral("/usr/bin/tmutil latestbackup");
const QString kDestinations = QStringLiteral("/usr/bin/tmutil destinationinfo");
const QString kProfiler = QStringLiteral("/usr/sbin/system_profiler SPBluetoothDataType -json");

} // namespace

TEST(SellReader, LatestBackupPaths)
{
    // A fixed offset seven hours ahead of UTC, so stamps read here differ from the same stamps
    // read in UTC.
    const QTimeZone hanoi(7 * 3600);
    // The stamp's last six digits are hour, minute and second, so 123456 reads as 12:34:56 in the
    // given zone.
    const QDateTime jan15(QDate(2024, 1, 15), QTime(12, 34, 56), hanoi);
    struct Case {
        const char* name;
        QString text;
        std::optional<QDateTime> want;
    };
    // Accepted: the stamp as the last path part, optionally ending in .backup, .previous or both,
    // with surrounding white space or a closing slash. Refused: impossible months, days or hours,
    // an .inProgress backup, the Latest link, non-ASCII digits, and a stamp in a folder above the
    // last part.
    const Case cases[] = {
        {"old backup folder", QStringLiteral("/Volumes/TM/Backups.backupdb/Mac/2024-01-15-123456\n"), jan15},
        {"snapshot with .backup", QStringLiteral("/Volumes/.timemachine/ABC/2024-01-15-123456.backup"),
         jan15},
        {".previous", QStringLiteral("/Volumes/TM/2024-01-15-123456.previous"), jan15},
        {"both endings, white space around", QStringLiteral("  /x/2024-01-15-123456.backup.previous \n"),
         jan15},
        {"a closing slash", QStringLiteral("/Volumes/TM/2024-01-15-123456.backup/"), jan15},
        {"a bare name", QStringLiteral("2024-01-15-123456"), jan15},
        {"nothing printed", QString(), std::nullopt},
        {"the tool's complaint", QStringLiteral("No machine directory found for host.\n"), std::nullopt},
        {"a month 13", QStringLiteral("/x/2024-13-15-123456"), std::nullopt},
        {"the 30th of February", QStringLiteral("/x/2024-02-30-120000"), std::nullopt},
        {"hour 24", QStringLiteral("/x/2024-01-15-240000"), std::nullopt},
        {"a backup in progress", QStringLiteral("/x/2024-01-15-123456.inProgress"), std::nullopt},
        {"the Latest link", QStringLiteral("/Volumes/TM/Backups.backupdb/Mac/Latest"), std::nullopt},
        {"non-ASCII digits", QStringLiteral("/x/２０２４-01-15-123456"), std::nullopt},
        {"the date in a folder above", QStringLiteral("/x/2024-01-15-123456/Macintosh HD"), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> got = parseLatestBackup(c.text, hanoi);
        EXPECT_EQ(got.has_value(), c.want.has_value()) << c.name;
        // Instants are compared in milliseconds, so the zone each value carries does not matter.
        if (got && c.want) {
            EXPECT_EQ(got->toMSecsSinceEpoch(), c.want->toMSecsSinceEpoch()) << c.name;
        }
    }
    // Read in the zone given: the same text is another instant elsewhere.
    EXPECT_EQ(parseLatestBackup(QStringLiteral("2024-01-15-123456"), QTimeZone::utc())->toMSecsSinceEpoch() -
                  jan15.toMSecsSinceEpoch(),
              7LL * 3600 * 1000);
}

TEST(SellReader, WhyNoBackupWasFound)
{
    LangScope vi(false);
    const QString notSetUp = QStringLiteral("Chưa cài Time Machine");
    const QString unreadable = QStringLiteral("Chưa đọc được (ổ sao lưu chưa cắm?)");
    struct Case {
        const char* name;
        QString printed;
        QString want;
    };
    // Both tool phrases are matched without regard to case and mean Time Machine is not set up.
    // Anything else, an empty text and the not-found error included, means the destination could
    // not be read.
    const Case cases[] = {
        {"no destinations", QStringLiteral("tmutil: No destinations configured.\n"), notSetUp},
        {"no machine directory, in capitals", QStringLiteral("NO MACHINE DIRECTORY FOUND"), notSetUp},
        {"a drive that is away", QStringLiteral("Failed to mount backup destination, error: 19"), unreadable},
        {"nothing at all", QString(), unreadable},
        {"the tool cannot start", QStringLiteral("No such file or directory"), unreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupText(c.printed), c.want) << c.name;
}

TEST(SellReader, PairedDevicesInRecordedReports)
{
    struct Case {
        const char* name;
        QString json;
        std::optional<int> want;
    };
    // Connected and not-connected devices of the first entry are added, so two plus one gives 3.
    // Device lists that are absent or not arrays count 0. An entry list that is empty, is not an
    // array, holds a non-object or sits inside a top-level array gives none, as does text that is
    // not JSON.
    const Case cases[] = {
        {"two connected, one not", profilerFixture("bluetooth_on_two_connected.json"), 3},
        {"one known, none connected", profilerFixture("bluetooth_on_none_connected.json"), 1},
        {"radio off, no device lists", profilerFixture("bluetooth_off.json"), 0},
        {"cut off mid-way", profilerFixture("bluetooth_cut_off.txt"), std::nullopt},
        {"another report", QStringLiteral(R"({"SPUSBDataType": []})"), std::nullopt},
        {"an empty list", QStringLiteral(R"({"SPBluetoothDataType": []})"), std::nullopt},
        {"a list holding a text", QStringLiteral(R"({"SPBluetoothDataType": [{}, "x"]})"), std::nullopt},
        {"not a list", QStringLiteral(R"({"SPBluetoothDataType": {"device_connected": [{}]}})"),
         std::nullopt},
        {"a top-level list", QStringLiteral(R"([{"SPBluetoothDataType": [{}]}])"), std::nullopt},
        {"device lists of the wrong kind count 0",
         QStringLiteral(
             R"({"SPBluetoothDataType": [{"device_connected": {"a": {}}, "device_not_connected": 3}]})"),
         0},
        {"only the first entry counts",
         QStringLiteral(
             R"({"SPBluetoothDataType": [{"device_connected": [{}]}, {"device_connected": [{}, {}]}]})"),
         1},
        {"not JSON", QStringLiteral("system_profiler: command not found"), std::nullopt},
        {"nothing", QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairedCount(c.json), c.want) << c.name;
}

TEST(SellReader, AReadingOfAMacWithABackupFindMyOnAndDevices)
{
    // The home folder lives under the tree, and system files are looked up relative to
    // sources.root, the tree's root.
    TempTree t;
    // An Accounts array holding one account reads as iCloud on.
    t.write(QStringLiteral("home/Library/Preferences/MobileMeAccounts.plist"),
            xmlPlist(QStringLiteral("<key>Accounts</key><array><dict/></array>")));
    // Stored as a binary plist; FMMEnabled true reads as Find My on.
    t.write(QStringLiteral("Library/Preferences/com.apple.FindMyMac.plist"),
            binaryPlist(xmlPlist(QStringLiteral("<key>FMMEnabled</key><true/>"))));
    QStringList calls;
    Sources sources;
    sources.root = t.root();
    sources.run = recorded({{kLatest, {0, QStringLiteral("/Volumes/TM/2024-01-15-123456.backup\n"), {}}},
                            {kProfiler, {0, profilerFixture("bluetooth_on_two_connected.json"), {}}}},
                           &calls);
    bool standInAsked = false;
    // Records whether read() falls back to bluetoothStandIn; here the profiler report already
    // gives a count.
    sources.bluetoothStandIn = [&standInAsked] {
        standInAsked = true;
        return std::optional<PlistValue>();
    };
    const SellChecks c = read(t.path(QStringLiteral("home")), sources);
    EXPECT_EQ(calls, QStringList({kLatest, kProfiler})); // a date found: no destination report
    ASSERT_TRUE(c.lastBackup.has_value());
    EXPECT_EQ(c.lastBackup->date(), QDate(2024, 1, 15));
    // With a date found, backupText stays empty.
    EXPECT_EQ(c.backupText, QString());
    EXPECT_EQ(c.iCloud, OnOff::on);
    EXPECT_EQ(c.findMy, OnOff::on);
    // Three comes from the profiler fixture with two devices connected and one not.
    EXPECT_EQ(c.pairedBT, 3);
    EXPECT_FALSE(standInAsked);
}

TEST(SellReader, WithoutTheMacToolsTheMachinesOwnBluetoothReportCounts)
{
    LangScope vi(false);
    // Neither backup-tool run could start: there is no such tool here, so no drive to plug in.
    const QString noTool = QStringLiteral("Chưa đọc được (không thấy công cụ sao lưu)");
    // A report with two not-connected devices and no connected list, so it counts 2.
    const QString noKey = QStringLiteral(R"({"SPBluetoothDataType": [{"device_not_connected": [{}, {}]}]})");
    struct Case {
        const char* name;
        QHash<QString, ToolResult> outputs;
        std::optional<std::optional<PlistValue>> standIn; // outer none: no stand-in at all
        QString backupText;
        std::optional<int> paired;
        bool standInAsked;
    };
    // When no date is found, all three runs always happen. A destinationinfo complaint on standard
    // error still means not set up. latestbackup's own no-machine-directory error means the same
    // even without a second answer. latestbackup that succeeds but prints nothing points to an
    // absent drive. bluetoothStandIn is asked only when system_profiler cannot start, and that
    // tool's report is kept even when it yields no count.
    const Case cases[] = {
        {"nothing runs, no service", {}, std::optional<PlistValue>(), noTool, std::nullopt, true},
        {"nothing runs, the service knows two", {}, PlistValue::parseJson(noKey.toUtf8()), noTool, 2, true},
        {"no stand-in", {}, std::nullopt, noTool, std::nullopt, false},
        {"no destinations told on standard error of the second run",
         {{kDestinations, {1, QString(), QStringLiteral("tmutil: No destinations configured.")}}},
         PlistValue::parseJson(noKey.toUtf8()),
         QStringLiteral("Chưa cài Time Machine"),
         2,
         true},
        {"the backup tool runs and has no machine directory",
         {{kLatest, {1, QString(), QStringLiteral("No machine directory")}}},
         std::optional<PlistValue>(),
         QStringLiteral("Chưa cài Time Machine"),
         std::nullopt,
         true},
        {"the backup tool runs and names no backup: its drive may be away",
         {{kLatest, {0, QString(), QString()}}},
         std::optional<PlistValue>(),
         QStringLiteral("Chưa đọc được (ổ sao lưu chưa cắm?)"),
         std::nullopt,
         true},
        {"a profiler report of another shape is taken as it is",
         {{kProfiler, {0, QStringLiteral(R"({"SPBluetoothDataType": "x"})"), {}}}},
         PlistValue::parseJson(noKey.toUtf8()),
         noTool,
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        TempTree t;
        QStringList calls;
        Sources sources;
        sources.root = t.root();
        sources.run = recorded(c.outputs, &calls);
        bool asked = false;
        if (c.standIn) {
            // The report is copied into the lambda; asked is a local of this pass, taken by
            // reference.
            sources.bluetoothStandIn = [&asked, report = *c.standIn] {
                asked = true;
                return report;
            };
        }
        const SellChecks got = read(t.path(QStringLiteral("home")), sources);
        EXPECT_EQ(calls, QStringList({kLatest, kDestinations, kProfiler})) << c.name;
        EXPECT_EQ(got.lastBackup, std::nullopt) << c.name;
        EXPECT_EQ(got.backupText, c.backupText) << c.name;
        // The tree holds no preference files, so iCloud and Find My stay unknown.
        EXPECT_EQ(got.iCloud, OnOff::unknown) << c.name;
        EXPECT_EQ(got.findMy, OnOff::unknown) << c.name;
        EXPECT_EQ(got.pairedBT, c.paired) << c.name;
        EXPECT_EQ(asked, c.standInAsked) << c.name;
    }
}

} // namespace sell_reader_test
