// What every screen, export and record says of a machine where nothing could be read: no score,
// no good colour, no "no signs", no sentence with a hole.

#include "test_support.h"

#include "clean/clean_rules.h"
#include "foundation/lang.h"
#include "health/health_report.h"
#include "health/overview_rules.h"
#include "health/ssd_tab_rules.h"
#include "monitor/history_rules.h"
#include "monitor/history_store.h"
#include "monitor/monitor_rules.h"
#include "perf/perf_rules.h"
#include "perf/perf_store.h"
#include "perf/perf_summary.h"
#include "platform/user_defaults.h"
#include "report/report_card_model.h"
#include "security/lock_status.h"
#include "security/security_rules.h"
#include "security/security_status.h"
#include "ui/advisor_rules.h"
#include "ui/care_rules.h"
#include "ui/popover_rules.h"
#include "usedmac/auto_rules.h"
#include "usedmac/sheet_rules.h"
#include "usedmac/step_panel_rules.h"
#include "usedmac/used_mac_start_rules.h"
#include "valuation/val_summary.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <functional>

namespace {

// Decimal gigabytes, so the drive below is written as 64 GB.
constexpr std::int64_t kGB = 1'000'000'000;

// Any digit counts as a figure shown, so a text without one states no number.
bool hasDigit(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("\\d")));
}

struct Input {
    const char* name;
    HealthReport report;
};

// The reports of a machine that gave nothing to score.
QList<Input> nothingRead()
{
    // The placeholder carries a fixed time, so its record is the same on every run.
    const HealthReport launch = HealthReport::placeholder(QDateTime(QDate(2026, 3, 9), QTime(9, 5)));

    // The usual Linux desktop or virtual machine: a volume size, no battery, no S.M.A.R.T. log.
    HealthReport vm = launch;
    // Only descriptive fields and the drive's size are filled. Battery and S.M.A.R.T. keep their
    // defaults, so the report still has no score.
    vm.machine.givenName = u8("Standard PC (Q35 + ICH9, 2009)");
    vm.machine.chip = u8("Intel(R) Xeon(R) CPU");
    vm.machine.memory = u8("8 GB");
    vm.machine.system = u8("Debian GNU/Linux 12 (bookworm)");
    vm.ssd.totalBytes = 64 * kGB;
    vm.ssd.freeBytes = 20 * kGB;

    // A battery that reports none of its figures, on a drive that gives no reading.
    HealthReport mute = vm;
    // Presence alone switches which unread-score reason is given.
    mute.battery.present = true;

    // Later tests rely on this order: index 0 holds the unmeasured drive, index 1 the 64 GB drive
    // with 20 GB free.
    return {{"launch placeholder", launch}, {"virtual machine", vm}, {"battery without figures", mute}};
}

// Every setting unknown, as on a machine without any of the tools; no lock verdict behind it.
SecurityStatus unreadSecurity()
{
    // Only readAt is set and every other field keeps its default. The clean case further down sets
    // mdmRead on top of this.
    SecurityStatus s;
    s.readAt = QDateTime(QDate(2026, 3, 9), QTime(9, 5));
    return s;
}

} // namespace

TEST(NothingRead, EveryScoreReaderShowsNoScore)
{
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        for (const Input& in : nothingRead()) {
            const HealthReport& r = in.report;
            SCOPED_TRACE(std::string(in.name) + (english ? " en" : " vi"));
            // An ASSERT, so a report that did get a score stops the case before any text is
            // checked.
            ASSERT_FALSE(r.knownScore());

            // The certificate and its exports: the overall tile is a neutral dash with the reason.
            const ReportCardModel card = ReportCardModel::make(r, std::nullopt, std::nullopt);
            ASSERT_FALSE(card.tiles.isEmpty());
            EXPECT_EQ(card.tiles.first().value, u8("—"));
            // An empty level is the neutral look, neither good nor bad.
            EXPECT_FALSE(card.tiles.first().level);
            EXPECT_EQ(card.unreadNote, HealthReport::unreadScoreText(r.battery.present));
            // No tile may look good or show any digit, the overall one included.
            for (const ReportCardModel::Tile& t : card.tiles) {
                EXPECT_NE(t.level, Level::ok) << t.label.toStdString();
                EXPECT_FALSE(hasDigit(t.value)) << t.label.toStdString();
            }
            for (const ReportCardModel::Row& row : card.rows)
                EXPECT_NE(row.level, Level::ok) << row.label.toStdString();

            // The day's history record carries no score, and its file has no such field.
            const HistorySample day = HistorySample::from(r, QDateTime(QDate(2026, 3, 9), QTime(9, 5)));
            EXPECT_FALSE(day.score);
            // A missing score leaves the key out of the encoded file instead of writing a value.
            EXPECT_FALSE(HistoryStore::encode({day}).contains("score"));
            const auto newest = HistoryRules::newestRows(day);
            // The newest rows end with the score, shown as the dash.
            EXPECT_EQ(newest.last().second, u8("—"));

            // The care flow's results, the health overview and the used-Mac sheet.
            EXPECT_FALSE(hasDigit(CareRules::resultsKicker(r.knownScore())));
            EXPECT_FALSE(OverviewRules::scoreCard(r).score);
            EXPECT_NE(OverviewRules::ssdCard(r).level, Level::ok);

            StartFacts facts;
            facts.report = r;
            facts.reportScanned = true;
            facts.security = unreadSecurity();
            // The inspection's drive and security rows read the same report: neither is marked.
            const QList<AutoRow> rows = UsedMacStartRules::rows(facts);
            EXPECT_FALSE(rows[3].lv) << rows[3].title.toStdString();
            EXPECT_FALSE(rows[8].lv) << rows[8].title.toStdString();
        }
    }
}

// A drive whose size was not measured (the launch placeholder's) shows no size, free space or
// share of it anywhere: each place says "—" or leaves the figure out.
TEST(NothingRead, AnUnmeasuredDriveShowsTheDashWhereverItsSpaceIsShown)
{
    struct Place {
        const char* name;
        // Turns a report into the text one place shows of the drive.
        std::function<QString(const HealthReport&)> text;
        const char* measured; // what the place shows of the 64 GB drive with 20 GB free
        bool dash = true;     // the unmeasured drive's figure is the dash, not left out
    };
    // The popover's fifth status line is the drive's free space, fed from live figures rather than
    // the report.
    const auto popover = [](const HealthReport& r) {
        LiveFigures live;
        live.ssdFree = r.ssd.freeBytes;
        live.ssdTotal = r.ssd.totalBytes;
        return PopoverRules::statusLines(DashboardFigures{}, live)[4].value;
    };
    const auto monitor = [](const HealthReport& r) {
        MonitorFigures f;
        f.ssdFree = r.ssd.freeBytes;
        f.ssdTotal = r.ssd.totalBytes;
        // The monitor's first reading is the drive, shown as free over total.
        return MonitorRules::readings(f)[0].value;
    };
    const auto certificateRow = [](const HealthReport& r) {
        // The row is found by its label in the current language. If it is missing the text is
        // empty, which fails the dash check.
        for (const ReportCardModel::Row& row : ReportCardModel::make(r, std::nullopt, std::nullopt).rows)
            if (row.label == L("Dung lượng SSD"))
                return row.value;
        return QString();
    };
    const auto valuation = [](const HealthReport& r) {
        const ValSummary v = ValSummary::make(r, std::nullopt, {}, {}, QString(), 0, QDateTime());
        // Both the summary's SSD field and the part of its config line after SSD must hold the
        // figure, joined by a bar.
        return v.ssd + u'|' + v.configLine().section(QStringLiteral("SSD "), 1);
    };
    const auto overviewDisk = [](const HealthReport& r) {
        const OverviewRules::DiskCard c = OverviewRules::diskCard(r.ssd);
        // Used is total less free: 64 − 20 gives the 44 GB.
        return c.total + u'|' + c.used + u'|' + c.free;
    };
    const auto ssdTab = [](const HealthReport& r) {
        const SSDTabRules::Space s = SSDTabRules::space(r.ssd);
        // The tab's pill is the used share: 44 / 64 is 68.75%, shown as 69%.
        return s.usedText + u'|' + s.pill + u'|' + s.freeText + u'|' + s.totalText;
    };
    const Place places[] = {
        {"popover", popover, "20 GB"},
        {"monitor", monitor, "20 GB / 64 GB"},
        {"certificate's machine line",
         [](const HealthReport& r) {
             // The drive size follows the first slash of the certificate's machine line.
             return ReportCardModel::make(r, std::nullopt, std::nullopt).machineLine.section(u'/', 1);
         },
         "64 GB"},
        {"certificate's row", certificateRow, "64 GB"},
        {"valuation", valuation, "64 GB|64 GB"},
        {"inspection sheet",
         [](const HealthReport& r) {
             return SheetRules::configLine(r).section(QStringLiteral("SSD "), 1, 1);
         },
         "64 GB"},
        {"inspection step panel",
         [](const HealthReport& r) { return StepPanelRules::infoRows(r, true)[3].value.section(u'·', 0, 0); },
         "64 GB"},
        {"overview's disk card", overviewDisk, "64 GB|44 GB|20 GB"},
        {"overview's SSD pill", [](const HealthReport& r) { return OverviewRules::ssdCard(r).pill; }, "31%",
         false},
        {"SSD tab", ssdTab, "69%"},
        {"clean tip", [](const HealthReport& r) { return CleanRules::tipTitle(r.ssd.totalBytes); }, "64 GB",
         false},
        {"clean body",
         [](const HealthReport& r) {
             // The 31% is the free share, 20 / 64 = 31.25%, as in the overview's pill. Both leave
             // the figure out for an unmeasured drive.
             return CleanRules::body(true, 2 * kGB, r.ssd.totalBytes, r.ssd.freeBytes, 0);
         },
         "31%", false},
    };
    const HealthReport unmeasured = nothingRead()[0].report;
    const HealthReport measured = nothingRead()[1].report;
    // The premise: the placeholder's drive has a total of zero bytes.
    ASSERT_EQ(unmeasured.ssd.totalBytes, 0);
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(p.name) + (english ? " en" : " vi"));
            const QString unread = p.text(unmeasured);
            EXPECT_FALSE(hasDigit(unread)) << unread.toStdString();
            // A place marked dash = false must not show the dash either; it only leaves the figure
            // out.
            EXPECT_EQ(unread.contains(u8("—")), p.dash) << unread.toStdString();
            const QString read = p.text(measured);
            // The measured report must show the expected figure, so a place that shows nothing at
            // all cannot pass.
            EXPECT_TRUE(read.contains(QString::fromLatin1(p.measured))) << read.toStdString();
        }
    }
    Lang::setEn(false);
}

TEST(NothingRead, AHistoryDayWithoutAScoreIsAGapInTheChart)
{
    Lang::setEn(false);
    // Builds one day's sample at noon, with its day string padded to two digits and the given
    // score or none.
    const auto day = [](int d, std::optional<std::int64_t> score) {
        HistorySample s;
        s.day = QStringLiteral("2026-03-%1").arg(d, 2, 10, QLatin1Char('0'));
        s.ts = double(QDateTime(QDate(2026, 3, d), QTime(12, 0)).toSecsSinceEpoch());
        s.score = score;
        return s;
    };
    const HistoryChart gap = HistoryRules::leftChart({day(1, 90), day(2, std::nullopt), day(3, 88)});
    ASSERT_EQ(gap.points.size(), 3);
    EXPECT_EQ(gap.points[0].second, 90);
    // The day without a score stays as a point whose value is NaN, a gap between 90 and 88.
    EXPECT_TRUE(std::isnan(gap.points[1].second));
    // latest is the newest day's score.
    EXPECT_EQ(gap.latest(), u8("88"));
    // The newest day read nothing: the figure beside the title is no older day's score.
    EXPECT_EQ(HistoryRules::leftChart({day(1, 90), day(2, std::nullopt)}).latest(), u8("—"));

    // Existing files keep decoding; a day without the field reads as no score.
    const auto decoded = HistoryStore::decode(
        R"([{"day":"2026-03-01","ts":1772366400,"score":100},{"day":"2026-03-02","ts":1772452800}])");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2);
    EXPECT_EQ(decoded->at(0).score, 100);
    EXPECT_FALSE(decoded->at(1).score);
    // Decoding the re-encoded list gives it back unchanged, the missing score included.
    EXPECT_EQ(HistoryStore::decode(HistoryStore::encode(*decoded)), decoded);
    // A score of another type is still a damaged file.
    EXPECT_FALSE(HistoryStore::decode(R"([{"day":"2026-03-01","ts":1772366400,"score":"100"}])"));
}

TEST(NothingRead, SecurityWithNeitherProtectionReadHasNoVerdict)
{
    const SecurityStatus s = unreadSecurity();
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        SCOPED_TRACE(english ? "en" : "vi");
        // No verdict at all: the level is empty, not a warning.
        EXPECT_FALSE(s.level());
        EXPECT_EQ(s.headline(), L("Không đọc được SIP và Gatekeeper"));
        EXPECT_NE(s.headline(), L("Không thấy dấu hiệu can thiệp"));
        EXPECT_TRUE(s.sheetLine().contains(s.headline()));
        // The sheet line carries the headline, never two dashes standing for two unread values.
        EXPECT_FALSE(s.sheetLine().contains(QStringLiteral("— —")));

        QList<SecurityRules::Row> rows = SecurityRules::protectionRows(s);
        rows += SecurityRules::accountRows(s, std::nullopt);
        for (const SecurityRules::Row& row : rows)
            EXPECT_NE(row.level, Level::ok) << row.title.toStdString();
        // No lock verdict behind the reading: MDM could not be read, not "none seen".
        const SecurityRules::Row mdm = rows[7];
        // The ASSERT on the title guards the index, which counts the protection rows before the
        // account rows.
        ASSERT_EQ(mdm.title, QStringLiteral("MDM"));
        EXPECT_EQ(mdm.value, L("Không đọc được"));
        EXPECT_FALSE(mdm.level);

        // The inspection's start row stays unmarked and says why.
        StartFacts facts;
        facts.security = s;
        // The last start row is the security one.
        const AutoRow row = UsedMacStartRules::rows(facts).last();
        EXPECT_FALSE(row.lv);
        EXPECT_TRUE(row.detail.startsWith(L("Không đọc được SIP và Gatekeeper"))) << row.detail.toStdString();
    }
    Lang::setEn(false);

    // The order of the verdict's rules holds wherever something was read.
    struct Case {
        const char* name;
        OnOff sip;
        OnOff gatekeeper;
        int major;
        std::optional<Level> level;
    };
    // Any single reading decides: on gives ok and off gives warn. macOSMajor 12 with both settings
    // unknown still warns, while 0 adds nothing, as in the first case.
    const Case cases[] = {
        {"nothing", OnOff::unknown, OnOff::unknown, 0, std::nullopt},
        {"old system alone", OnOff::unknown, OnOff::unknown, 12, Level::warn},
        {"SIP on alone", OnOff::on, OnOff::unknown, 0, Level::ok},
        {"Gatekeeper on alone", OnOff::unknown, OnOff::on, 0, Level::ok},
        {"Gatekeeper off alone", OnOff::unknown, OnOff::off, 0, Level::warn},
        {"SIP off alone", OnOff::off, OnOff::unknown, 0, Level::warn},
    };
    for (const Case& c : cases) {
        SecurityStatus status = unreadSecurity();
        status.sip = c.sip;
        status.gatekeeper = c.gatekeeper;
        status.macOSMajor = c.major;
        EXPECT_EQ(status.level(), c.level) << c.name;
    }

    // A lock verdict that was read is carried: clean says none seen, at ok.
    SecurityStatus clean = unreadSecurity();
    // mdmRead alone turns the MDM row from could-not-read into none seen at ok.
    clean.mdmRead = true;
    const SecurityRules::Row mdm = SecurityRules::accountRows(clean, std::nullopt)[2];
    EXPECT_EQ(mdm.value, u8("Không thấy"));
    EXPECT_EQ(mdm.level, Level::ok);
}

TEST(NothingRead, TheLockReadingCarriesWhetherItsVerdictWasRead)
{
    EXPECT_FALSE(mdmVerdictRead(std::nullopt));
    LockStatus unread;
    EXPECT_FALSE(mdmVerdictRead(unread));
    // dep and mdm answered no and all three sources were read. profilesRead stays false, and the
    // verdict still counts as read.
    LockStatus clean;
    clean.dep = TriState::no;
    clean.mdm = TriState::no;
    clean.sig.configRead = true;
    clean.sig.hostsRead = true;
    clean.sig.launchctlRead = true;
    EXPECT_TRUE(mdmVerdictRead(clean));
}

TEST(NothingRead, ALockSourceNotReadIsNeverCountedAsClean)
{
    // macOS answers "not enrolled" and Activation Lock is off; what else was read differs.
    const auto reading = [](bool config, bool hosts, bool launchd) {
        LockStatus s;
        s.dep = TriState::no;
        s.mdm = TriState::no;
        s.activation = TriState::no;
        // Profiles are read in every case built here; only the three flags passed in differ.
        s.sig.profilesRead = true;
        s.sig.configRead = config;
        s.sig.hostsRead = hosts;
        s.sig.launchctlRead = launchd;
        return s;
    };
    // This machine: no Mac tool and no configuration folder; only the hosts file is read.
    LockStatus here;
    // Only the hosts file is read; dep and mdm keep their defaults.
    here.sig.hostsRead = true;
    struct Case {
        const char* name;
        LockStatus s;
        bool clean;
    };
    const Case cases[] = {
        {"every source read", reading(true, true, true), true},
        {"configuration folder not read", reading(false, true, true), false},
        {"hosts file not read", reading(true, false, true), false},
        {"launchd list not read", reading(true, true, false), false},
        {"this machine", here, false},
    };
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (english ? " en" : " vi"));
            const std::optional<LockStatus> lock = c.s;
            // The verdict is clean only when all three sources were read, and each consumer below
            // must agree with it.
            EXPECT_EQ(lock->verdict() == MDMVerdict::clean, c.clean);
            EXPECT_EQ(mdmVerdictRead(lock), c.clean);
            // None of these readings shows management, clean or not.
            EXPECT_FALSE(showsManagement(lock));

            // The inspection's lock step, its panel, its start row and the sheet's line.
            StepRecords records;
            // lock writes the lock step's record, and rec reads it back to check whether it
            // passed.
            AutoRules::lock(records, *lock);
            EXPECT_EQ(AutoRules::rec(records, UsedStep::lock).result == StepResult::pass, c.clean);
            EXPECT_EQ(StepPanelRules::mdmValue(lock).level == Level::ok, c.clean);
            EXPECT_EQ(StepPanelRules::mdmLevel(lock->verdict()) == Level::ok, c.clean);
            StartFacts facts;
            facts.lock = lock;
            EXPECT_EQ(UsedMacStartRules::rows(facts)[1].lv == Level::ok, c.clean);

            // The valuation summary and the chat message carry the same short text.
            const ValSummary v = ValSummary::make(nothingRead()[1].report, lock, records, {}, QString(), 0,
                                                  QDateTime(QDate(2026, 3, 9), QTime(9, 5)));
            // The valuation uses the virtual machine's report with this lock reading. Its short
            // MDM text says no only for a clean verdict.
            EXPECT_EQ(v.mdm, c.clean ? L("MDM: không") : L("MDM: không đọc được"));
        }
    }
    Lang::setEn(false);
}

TEST(NothingRead, TheRunningSystemIsNamedOneWayEverywhere)
{
    Lang::setEn(false);
    HealthReport r = nothingRead()[1].report;
    // The system name set on the report must come out unchanged in every place that names it.
    const QString debian = r.machine.system;
    EXPECT_EQ(ReportCardModel::make(r, std::nullopt, std::nullopt).rows[2].value, debian);
    EXPECT_TRUE(SheetRules::configLine(r).endsWith(debian));
    EXPECT_EQ(StepPanelRules::infoRows(r, true)[5].value, debian);
    EXPECT_TRUE(OverviewRules::subLine(r).contains(debian));
    const ValSummary v = ValSummary::make(r, std::nullopt, {}, {}, QString(), 0, QDateTime());
    EXPECT_EQ(v.macOS, debian);

    SystemVersion debianVersion;
    // A trailing newline in the read name is dropped.
    debianVersion.name = u8("Debian GNU/Linux 12 (bookworm)\n");
    EXPECT_EQ(MachineInfo::systemName(debianVersion), u8("Debian GNU/Linux 12 (bookworm)"));
    SystemVersion mac;
    mac.macOSMajor = 14;
    mac.minor = 5;
    // A version with no name is written as macOS major.minor, 14.5 here.
    EXPECT_EQ(MachineInfo::systemName(mac), u8("macOS 14.5"));
}

TEST(NothingRead, TheAdvisorNamesWhatIsKnownWithoutAHole)
{
    struct Case {
        const char* name;
        QString identifier;
        QString system;
        QString mustHold;
    };
    // An empty identifier or mustHold is contained in any text, so the first case only checks that
    // no dash fills the unknown parts.
    const Case cases[] = {
        {"model and system unknown", QString(), QString(), QString()},
        {"model unknown", QString(), u8("Debian GNU/Linux 12 (bookworm)"),
         u8("Debian GNU/Linux 12 (bookworm)")},
        {"model outside the table", u8("Standard PC (Q35 + ICH9, 2009)"),
         u8("Debian GNU/Linux 12 (bookworm)"), u8("Debian GNU/Linux 12 (bookworm)")},
    };
    for (const bool english : {false, true}) {
        Lang::setEn(english);
        for (const Case& c : cases) {
            AdvisorFacts f;
            // marketingName is the same in every case; only the identifier and system vary.
            f.marketingName = u8("Mac");
            f.modelIdentifier = c.identifier;
            f.system = c.system;
            const QString text = AdvisorRules::unknownModelText(f);
            const QString subtitle = AdvisorRules::subtitle(f);
            SCOPED_TRACE(std::string(c.name) + (english ? " en" : " vi"));
            EXPECT_FALSE(text.contains(u8("—"))) << text.toStdString();
            EXPECT_FALSE(subtitle.contains(u8("—"))) << subtitle.toStdString();
            EXPECT_TRUE(text.contains(c.mustHold)) << text.toStdString();
            EXPECT_TRUE(text.contains(c.identifier)) << text.toStdString();
        }
    }
    Lang::setEn(false);
}

TEST(NothingRead, StoredTestFiguresThatCannotBeRealAreNoFigures)
{
    Lang::setEn(false);
    MemoryDefaults store;
    PerfRecord ssd;
    ssd.id = QUuid::createUuid();
    ssd.date = QDateTime(QDate(2026, 3, 9), QTime(9, 5));
    ssd.kind = QStringLiteral("ssd");
    // Negative speeds, sizes and counts cannot be real. The read speed of 2000 is the one
    // plausible figure.
    ssd.writeMBs = -5;
    ssd.readMBs = 2000;
    ssd.sizeGB = -1;
    PerfRecord ram = ssd;
    ram.id = QUuid::createUuid();
    ram.kind = QStringLiteral("ram");
    ram.errors = -3;
    ram.testedGB = -2.5;
    // Both records go into the store, which perfSummaryLine reads.
    PerfStore::add(ssd, store);
    PerfStore::add(ram, store);

    const auto noNegative = [](const QString& text) {
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("-\\d")))) << text.toStdString();
    };
    const std::optional<QString> line = perfSummaryLine(store);
    ASSERT_TRUE(line);
    noNegative(*line);
    // The impossible write speed becomes a dash while the real read speed stays.
    EXPECT_TRUE(line->contains(u8("SSD ghi — / đọc "))) << line->toStdString();
    noNegative(PerfRules::historySummary(ssd));
    noNegative(PerfRules::historySummary(ram));
    noNegative(PerfRules::speedStatus(false, SpeedProgress{}, 2, ssd));
    // The certificate gets both records on the launch placeholder, and none of its rows may show a
    // negative figure.
    const ReportCardModel card = ReportCardModel::make(HealthReport::placeholder(), ssd, ram);
    for (const ReportCardModel::Row& row : card.rows)
        noNegative(row.value);
    // A stored RAM result whose figures cannot be real shows no verdict of its own.
    EXPECT_FALSE(PerfRules::ramShown(false, std::nullopt, ram));
}

TEST(NothingRead, ALockToolThatCouldNotStartIsDescribedInTheUsersLanguage)
{
    struct Case {
        int error;
        const char* vi;
        const char* en;
    };
    const Case cases[] = {
        {ENOENT, "không có công cụ này trên máy", "the tool is not on this machine"},
        {EACCES, "không được phép chạy công cụ này", "the tool may not be run"},
        {EPERM, "không được phép chạy công cụ này", "the tool may not be run"},
        {ENOEXEC, "công cụ này không chạy được trên máy", "the tool cannot run on this machine"},
    };
    // Each common launch error is given in the app's own words in both languages, and the system's
    // strerror text is kept out.
    for (const Case& c : cases) {
        LockStatus s;
        s.mdmLaunchError = c.error;
        Lang::setEn(false);
        EXPECT_TRUE(s.mdmExplain().contains(u8(c.vi))) << s.mdmExplain().toStdString();
        EXPECT_FALSE(s.mdmExplain().contains(QString::fromLocal8Bit(std::strerror(c.error))));
        Lang::setEn(true);
        EXPECT_TRUE(s.mdmExplain().contains(u8(c.en))) << s.mdmExplain().toStdString();
    }
    // An uncommon failure keeps the system's own words as the last resort.
    LockStatus rare;
    // ETXTBSY has no wording of its own, so the explanation falls back to strerror.
    rare.mdmLaunchError = ETXTBSY;
    Lang::setEn(false);
    EXPECT_TRUE(rare.mdmExplain().contains(QString::fromLocal8Bit(std::strerror(ETXTBSY))));
}
