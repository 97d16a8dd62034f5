/*
 * Tests LockReader, which gathers device-management and activation-lock signals. Parsers cover the
 * enrolment tool's output, the launchd disabled-services list, the hosts file, the activation
 * text, the organisation name and the cloud configuration record. readFiles reads a settings
 * folder and a hosts file, and read and evaluate run the two tools through injected Sources and
 * combine everything into a LockStatus. The parsers get fixture files and inline text, the file
 * tests use temporary trees, and the read tests replace the tool runner and the clock, so no test
 * touches the real system. The cases check line ends, case, duplicates, size and depth bounds, and
 * the difference between a sign that is absent and a place that could not be read.
 */
#include "lang_scope.h"
#include "plist_fixtures.h"
#include "test_support.h"

#include "foundation/lang.h"
#include "security/lock_reader.h"

#include <QList>

#include <gtest/gtest.h>

// Its own namespace: the reader's names are used unqualified here only.
namespace lock_reader_test {

using namespace LockReader;

namespace {

// Loads a fixture under tools/security/ and decodes it as UTF-8.
QString fixture(const char* name)
{
    return QString::fromUtf8(
        readAll(fixturePath(QStringLiteral("tools/security/") + QString::fromUtf8(name))));
}

// Joins piece n times. An n of zero or less gives an empty string.
QString repeated(const QString& piece, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

// The single-character ellipsis that cleanOrg puts at the end of a cut name.
const QString kEllipsis = QStringLiteral("…");

} // namespace

TEST(LockReaderParsers, EnrolmentToolOutput)
{
    struct Case {
        const char* name;
        QString text;
        Profiles want;
    };
    // Each expected Profiles holds the DEP state, the MDM state and the user-approved flag, in
    // that order. The keys are found with any case, leading space and space before the colon, a
    // value that begins with "no" counts as no, and when a key repeats the later line wins.
    const Case cases[] = {
        {"recorded: DEP no, MDM user approved",
         fixture("profiles_dep_mdm.txt"),
         {TriState::no, TriState::yes, true}},
        {"both yes",
         QStringLiteral("Enrolled via DEP: Yes\nMDM enrollment: Yes\n"),
         {TriState::yes, TriState::yes, false}},
        {"key anywhere, any case; value begins with no",
         QStringLiteral("  Enrolled via dep :\tNOT really\n"),
         {TriState::no, TriState::unknown, false}},
        {"empty value is unknown",
         QStringLiteral("Enrolled via DEP:\nMDM enrollment: \n"),
         {TriState::unknown, TriState::unknown, false}},
        {"later line wins",
         QStringLiteral("Enrolled via DEP: Yes\nEnrolled via DEP: No\n"),
         {TriState::no, TriState::unknown, false}},
        {"no colon anywhere",
         QStringLiteral("profiles: unrecognised option\nusage"),
         {TriState::unknown, TriState::unknown, false}},
        {"CR LF line ends",
         QStringLiteral("Enrolled via DEP: No\r\nMDM enrollment: No\r\n"),
         {TriState::no, TriState::no, false}},
        {"nothing at all", QString(), {TriState::unknown, TriState::unknown, false}},
        {"other keys ignored",
         QStringLiteral("MDM server: yes\nDevice: no"),
         {TriState::unknown, TriState::unknown, false}},
    };
    // Each case's name goes into the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(parseProfiles(c.text), c.want) << c.name;
}

TEST(LockReaderParsers, DisabledManagementServices)
{
    // Each label once, in the order met; lower-case labels, "enabled" and "false" do not count; a line
    // without its closing quote is skipped.
    EXPECT_EQ(parseDisabled(fixture("launchctl_print_disabled.txt")),
              QStringList({QStringLiteral("com.apple.ManagedClient.enroll"),
                           QStringLiteral("com.apple.mdmclient.daemon"),
                           QStringLiteral("com.apple.cloudconfigurationd")}));
    // Every line break counts, also U+2028 and NEL.
    EXPECT_EQ(parseDisabled(QStringLiteral("\"com.apple.ManagedClient\" => disabled\u2028"
                                           "\"com.apple.ManagedClient.startup\" => true\u0085x")),
              QStringList({QStringLiteral("com.apple.ManagedClient"),
                           QStringLiteral("com.apple.ManagedClient.startup")}));
    // Empty input gives an empty list.
    EXPECT_EQ(parseDisabled(QString()), QStringList());
}

TEST(LockReaderParsers, HostsFile)
{
    struct Case {
        const char* name;
        QString text;
        QStringList want;
    };
    const QString dev = QStringLiteral("deviceenrollment.apple.com");
    const QString mdm = QStringLiteral("mdmenrollment.apple.com");
    const QString albert = QStringLiteral("albert.apple.com");
    // Names are matched whole, without regard to case and with any trailing dot dropped. The first
    // field of a line is the address and is never matched, and text after "#" is ignored. Hosts
    // keep the order of their first appearance, and repeats count once.
    const Case cases[] = {
        {"capitals and a trailing dot", QStringLiteral("0.0.0.0 DeviceEnrollment.Apple.com.\n"), {dev}},
        {"twice is once; order of first appearance",
         QStringLiteral(
             "127.0.0.1 mdmenrollment.apple.com\n::1 deviceenrollment.apple.com mdmenrollment.apple.com\n"),
         {mdm, dev}},
        {"comments",
         QStringLiteral("# 0.0.0.0 albert.apple.com\n0.0.0.0 localhost # albert.apple.com\n"),
         {}},
        {"a lone host name is the address", QStringLiteral("albert.apple.com\n"), {}},
        {"tabs and CRLF", QStringLiteral("0.0.0.0\t\talbert.apple.com\r\n"), {albert}},
        {"U+2028 ends a line", QStringLiteral("# note\u20280.0.0.0 albert.apple.com"), {albert}},
        {"other hosts", QStringLiteral("0.0.0.0 apple.com www.apple.com xalbert.apple.com\n"), {}},
        {"no line end at the end",
         QStringLiteral("1.2.3.4 gdmf.apple.com"),
         {QStringLiteral("gdmf.apple.com")}},
        {"a letter outside ASCII is another host",
         QStringLiteral("0.0.0.0 albert.appl\u0117.com ſalbert.apple.com\n"),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseHosts(c.text), c.want) << c.name;

    // All six, each named once.
    QString all = QStringLiteral("0.0.0.0");
    // Writes every enrolment host in upper case on one address line, so each must be found once,
    // whatever the case.
    for (const QString& h : enrollHosts())
        all += u' ' + h.toUpper();
    const QStringList found = parseHosts(all);
    EXPECT_EQ(found.size(), 6);
    // Compared as sets, because the order of a QSet is not defined.
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), enrollHosts());
}

TEST(LockReaderParsers, ActivationLockText)
{
    // No text is unknown. Text naming the lock as disabled or enabled gives no or yes, with
    // underscores or spaces. Empty text and any other text are unknown.
    EXPECT_EQ(parseActivation(std::nullopt), TriState::unknown);
    EXPECT_EQ(parseActivation(QStringLiteral("activation_lock_disabled")), TriState::no);
    EXPECT_EQ(parseActivation(QStringLiteral("Activation Lock Enabled")), TriState::yes);
    EXPECT_EQ(parseActivation(QStringLiteral("")), TriState::unknown);
    EXPECT_EQ(parseActivation(QStringLiteral("unknown")), TriState::unknown);
}

TEST(LockReaderParsers, CleanOrgMakesOneShortLine)
{
    struct Case {
        const char* name;
        QString in;
        QString want;
    };
    const QString hundred = repeated(QStringLiteral("a"), 100);
    // "e" with a separate accent is one character as the user sees it; so is a flag.
    const QString accents = repeated(QStringLiteral("e\u0301"), 100);
    // Line breaks, tabs and format characters become single spaces and the ends are trimmed, while
    // a no-break space is kept. A name longer than 80 characters is cut to 79 characters and the
    // ellipsis, 80 in all, counted as the user sees them, so a letter with its accent or a flag
    // counts as one.
    const Case cases[] = {
        {"line breaks and tabs", QStringLiteral("  Acme\nCorp\t Ltd \r\n"), QStringLiteral("Acme Corp Ltd")},
        {"direction marks and other format characters", QStringLiteral("\u202EAcme\u200E\u2066Corp\u2069"),
         QStringLiteral("Acme Corp")},
        {"NEL, U+2028, U+2029", QStringLiteral("a\u0085b\u2028c\u2029d"), QStringLiteral("a b c d")},
        {"no-break space stays", QStringLiteral("Acme\u00A0Corp"), QStringLiteral("Acme\u00A0Corp")},
        {"exactly 80 stays", repeated(QStringLiteral("b"), 80), repeated(QStringLiteral("b"), 80)},
        {"100 characters", hundred, hundred.left(79) + kEllipsis},
        {"counted as the user sees them", accents, repeated(QStringLiteral("e\u0301"), 79) + kEllipsis},
        {"emoji kept whole", repeated(QStringLiteral("🇻🇳"), 81),
         repeated(QStringLiteral("🇻🇳"), 79) + kEllipsis},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanOrg(c.in), c.want) << c.name;

    // 1,000 characters across several lines become one line of 80.
    const QString long1000 = repeated(QStringLiteral("Org\nname "), 100);
    const QString cleaned = cleanOrg(long1000);
    EXPECT_FALSE(cleaned.contains(u'\n'));
    EXPECT_EQ(cleaned.size(), 80);
    EXPECT_TRUE(cleaned.endsWith(kEllipsis));
}

TEST(LockReaderParsers, CloudRecord)
{
    struct Case {
        const char* name;
        QByteArray data;
        CloudRecord want;
    };
    // The organisation key is written in lower case and buried three levels down yet is still
    // found. The integer 0 for IsMDMUnremovable reads as false.
    const QByteArray nested = xmlPlist(QStringLiteral(
        "<key>Outer</key><dict><key>Inner</key><array><dict><key>organizationname</key><string>Deep "
        "Org</string>"
        "</dict></array></dict><key>ConfigurationURL</key><string>https://mdm.example.com/enroll</string>"
        "<key>IsMandatory</key><true/><key>IsMDMUnremovable</key><integer>0</integer>"
        "<key>IsSupervised</key><true/>"));
    // A CloudRecord's fields are the organisation, the configuration URL and the mandatory,
    // unremovable and supervised flags, in that order. A flag written as text is none, and
    // supervision falls back from SupervisionEnabled to IsSupervised.
    const Case cases[] = {
        {"nested several dictionaries deep",
         nested,
         {QStringLiteral("Deep Org"), QStringLiteral("https://mdm.example.com/enroll"), true, false, true}},
        {"the same record in binary",
         binaryPlist(nested),
         {QStringLiteral("Deep Org"), QStringLiteral("https://mdm.example.com/enroll"), true, false, true}},
        {"a name of spaces is none; returned untrimmed otherwise",
         xmlPlist(QStringLiteral("<key>OrganizationName</key><string> \t </string>"
                                 "<key>ConfigurationURL</key><string> https://x </string>")),
         {std::nullopt, QStringLiteral(" https://x "), std::nullopt, std::nullopt, std::nullopt}},
        {"a flag written as text is none; supervision falls back",
         xmlPlist(QStringLiteral(
             "<key>IsMandatory</key><string>true</string>"
             "<key>SupervisionEnabled</key><string>yes</string><key>IsSupervised</key><true/>")),
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}},
        {"the first key met wins",
         xmlPlist(
             QStringLiteral("<key>OrganizationName</key><string>Top</string>"
                            "<key>Z</key><dict><key>OrganizationName</key><string>Below</string></dict>")),
         {QStringLiteral("Top"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"an array at the top",
         QByteArrayLiteral(
             "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>OrganizationName</key>"
             "<string>Listed</string></dict></array></plist>"),
         {QStringLiteral("Listed"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"empty", QByteArray(), {}},
        {"not a property list", QByteArrayLiteral("OrganizationName=Acme"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCloudRecord(c.data), c.want) << c.name;
}

// Each input below would hold an organisation name, but going past a bound gives an empty record
// instead of partial fields.
TEST(LockReaderParsers, CloudRecordOutsideTheReadersBoundsGivesNothing)
{
    // Deeper than the reader's bound.
    QString deep;
    // 200 nested dictionaries, beyond the reader's depth bound.
    for (int i = 0; i < 200; ++i)
        deep += QStringLiteral("<key>k</key><dict>");
    deep += QStringLiteral("<key>OrganizationName</key><string>Deep</string>");
    for (int i = 0; i < 200; ++i)
        deep += QStringLiteral("</dict>");
    EXPECT_EQ(parseCloudRecord(xmlPlist(deep)), CloudRecord{});

    // Larger than the reader takes.
    const QByteArray huge =
        xmlPlist(QStringLiteral("<key>OrganizationName</key><string>") +
                 repeated(QStringLiteral("x"), 3 * 1024 * 1024) + QStringLiteral("</string>"));
    // About three mebibytes of text, which is larger than the reader accepts.
    EXPECT_EQ(parseCloudRecord(huge), CloudRecord{});

    // A binary list whose dictionary holds itself: object 0 is { "a": object 0 }.
    QByteArray cyclic = QByteArrayLiteral("bplist00");
    cyclic += QByteArrayLiteral("\xD1\x01\x00"); // object 0 at 8: one pair, key 1, value 0
    cyclic += QByteArrayLiteral("\x51\x61");     // object 1 at 11: "a"
    cyclic += QByteArrayLiteral("\x08\x0B");     // offset table at 13
    cyclic += QByteArray(6, '\0') + QByteArrayLiteral("\x01\x01");
    cyclic += QByteArray(7, '\0') + QByteArrayLiteral("\x02") + QByteArray(8, '\0') + QByteArray(7, '\0') +
              QByteArrayLiteral("\x0D");
    // The self-containing dictionary must end in an empty record instead of a walk that never
    // stops.
    EXPECT_EQ(parseCloudRecord(cyclic), CloudRecord{});

    // A binary list whose key holds U+0000 (the library would stop the program on it).
    QByteArray nul = QByteArrayLiteral("bplist00");
    nul += QByteArrayLiteral("\xD1\x01\x02"); // object 0 at 8: key 1, value 2
    nul += QByteArray("\x61\x00\x00", 3);     // object 1 at 11: UTF-16 text of one U+0000
    nul += QByteArrayLiteral("\x51\x78");     // object 2 at 14: "x"
    nul += QByteArrayLiteral("\x08\x0B\x0E"); // offset table at 16
    nul += QByteArray(6, '\0') + QByteArrayLiteral("\x01\x01");
    nul += QByteArray(7, '\0') + QByteArrayLiteral("\x03") + QByteArray(8, '\0') + QByteArray(7, '\0') +
           QByteArrayLiteral("\x10");
    // The key holding U+0000 gives an empty record instead of a partial one.
    EXPECT_EQ(parseCloudRecord(nul), CloudRecord{});
}

TEST(LockReaderFiles, FolderAndHostsFile)
{
    TempTree t;
    const QString dir = t.mkdir(QStringLiteral("Settings"));
    // The name holds a line break, a trailing space, a right-to-left mark and 100 x's, and the URL
    // holds a tab.
    const QByteArray record =
        xmlPlist(QStringLiteral("<key>OrganizationName</key><string>Acme\nCorp \u200F") +
                 repeated(QStringLiteral("x"), 100) +
                 QStringLiteral(
                     "</string><key>ConfigurationURL</key><string>https://mdm.acme.example/\tenroll</string>"
                     "<key>IsMandatory</key><true/>"));
    t.write(QStringLiteral("Settings/.cloudConfigRecordFound"), record);
    // Empty marker files, which count by their presence alone.
    t.write(QStringLiteral("Settings/.cloudConfigProfileInstalled"), {});
    t.write(QStringLiteral("Settings/.cloudConfigHasActivationRecord"), {});
    t.write(QStringLiteral("Settings/com.apple.mdm.prelogin.plist"), {});
    // Invalid UTF-8 and CRLF line ends in the hosts file.
    const QString hosts =
        t.write(QStringLiteral("hosts"),
                QByteArrayLiteral("127.0.0.1 localhost \xff\xfe\r\n0.0.0.0 \xc3 iprofiles.apple.com\r\n"));

    MDMSignals sig;
    readFiles(dir, hosts, sig);
    EXPECT_TRUE(sig.recordFound);
    ASSERT_TRUE(sig.org.has_value());
    // The break, the space and the mark collapse into single spaces, and the x's are cut so that
    // the name is 80 characters ending in the ellipsis.
    EXPECT_TRUE(sig.org->startsWith(QStringLiteral("Acme Corp xxx")));
    EXPECT_EQ(sig.org->size(), 80);
    // The tab in the URL is replaced by a space.
    EXPECT_EQ(sig.configURL, QStringLiteral("https://mdm.acme.example/ enroll"));
    EXPECT_EQ(sig.isMandatory, true);
    EXPECT_EQ(sig.unremovable, std::nullopt);
    // The two activation markers are listed, while the record file and the prelogin plist are kept
    // out of this list.
    EXPECT_EQ(sig.activationRecord, QStringList({QStringLiteral(".cloudConfigHasActivationRecord"),
                                                 QStringLiteral(".cloudConfigProfileInstalled")}));
    EXPECT_TRUE(sig.prelogin);
    // The invalid bytes on the line do not stop the host after them from being found.
    EXPECT_EQ(sig.hostsBlocked, QStringList({QStringLiteral("iprofiles.apple.com")}));
}

TEST(LockReaderFiles, WhatCannotBeReadStaysAsItWas)
{
    TempTree t;
    // An empty record still counts as found.
    t.write(QStringLiteral("Settings/.cloudConfigRecordFound"), {});
    // Fields set before the call show that only what is actually read replaces them.
    MDMSignals sig;
    sig.hostsBlocked = {QStringLiteral("albert.apple.com")};
    // The hosts path does not exist, so the blocked list keeps its earlier value.
    readFiles(t.path(QStringLiteral("Settings")), t.path(QStringLiteral("no-hosts")), sig);
    EXPECT_TRUE(sig.recordFound);
    EXPECT_EQ(sig.org, std::nullopt);
    EXPECT_EQ(sig.isMandatory, std::nullopt);
    EXPECT_EQ(sig.hostsBlocked, QStringList({QStringLiteral("albert.apple.com")}));

    // A record that is a folder cannot be read: found, with the earlier fields kept.
    TempTree u;
    u.mkdir(QStringLiteral("Settings/.cloudConfigRecordFound"));
    MDMSignals kept;
    kept.org = QStringLiteral("Earlier");
    // The settings folder is passed as the hosts path as well, and it yields no blocked hosts.
    readFiles(u.path(QStringLiteral("Settings")), u.path(QStringLiteral("Settings")), kept);
    EXPECT_TRUE(kept.recordFound);
    EXPECT_EQ(kept.org, QStringLiteral("Earlier"));
    EXPECT_TRUE(kept.hostsBlocked.isEmpty());

    // No folder at all.
    MDMSignals none;
    readFiles(t.path(QStringLiteral("missing")), t.path(QStringLiteral("missing/hosts")), none);
    // With no folder and no hosts file, every field stays at its default.
    EXPECT_EQ(none, MDMSignals{});
}

TEST(LockReaderRead, ToolsAndFilesMakeOneStatus)
{
    TempTree t;
    t.write(QStringLiteral("etc/hosts"), QByteArrayLiteral("0.0.0.0 albert.apple.com\n"));
    t.write(QStringLiteral("var/db/ConfigurationProfiles/Settings/.cloudConfigRecordFound"),
            xmlPlist(QStringLiteral("<key>OrganizationName</key><string>Acme</string>")));
    QList<QStringList> calls;
    LockReader::Sources sources;
    sources.root = t.root();
    // A fixed clock, so that checkedAt can be compared exactly.
    sources.now = [] { return QDateTime(QDate(2025, 1, 2), QTime(3, 4)); };
    // Records each call and checks its 20-second time-out. The profiles tool gets the enrolment
    // fixture and any other tool gets the launchd fixture.
    sources.run = [&](const QString& tool, const QStringList& args, double timeout) {
        calls.append(QStringList{tool} + args);
        EXPECT_EQ(timeout, 20.0);
        if (tool == kProfilesTool)
            return ToolResult{0, fixture("profiles_dep_mdm.txt"), QString()};
        return ToolResult{0, fixture("launchctl_print_disabled.txt"), QString()};
    };
    const LockStatus s = read(QStringLiteral("Activation Lock Enabled"), sources);
    // Exactly two runs: the profiles tool with its arguments first, then launchctl.
    EXPECT_EQ(calls, QList<QStringList>(
                         {{kProfilesTool, QStringLiteral("status"), QStringLiteral("-type"),
                           QStringLiteral("enrollment")},
                          {kLaunchctlTool, QStringLiteral("print-disabled"), QStringLiteral("system")}}));
    EXPECT_EQ(s.dep, TriState::no);
    EXPECT_EQ(s.mdm, TriState::yes);
    EXPECT_TRUE(s.mdmUserApproved);
    EXPECT_TRUE(s.sig.profilesRead);
    // The raw enrolment text is kept, trimmed.
    EXPECT_EQ(s.mdmRaw, fixture("profiles_dep_mdm.txt").trimmed());
    EXPECT_TRUE(s.sig.launchctlRead);
    EXPECT_EQ(s.sig.disabledDaemons.size(), 3);
    EXPECT_TRUE(s.sig.recordFound);
    EXPECT_EQ(s.sig.org, QStringLiteral("Acme"));
    EXPECT_EQ(s.sig.hostsBlocked, QStringList({QStringLiteral("albert.apple.com")}));
    EXPECT_EQ(s.activation, TriState::yes);
    EXPECT_EQ(s.activationRaw, QStringLiteral("Activation Lock Enabled"));
    EXPECT_EQ(s.checkedAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4)));
}

TEST(LockReaderRead, NoSignCountsOnlyWhereItsPlaceWasRead)
{
    // macOS says "not enrolled" and launchd lists nothing disabled; the files differ.
    struct Case {
        const char* name;
        bool settingsFolder;
        bool hostsFile;
        std::optional<bool> rowsBCE; // the state of the rows B, C and E
        std::optional<bool> rowD;
        MDMVerdict verdict;
    };
    // A sign's absence counts as none only where its place was read. Otherwise the rows are
    // unknown and the verdict is unreadable.
    const Case cases[] = {
        {"a Mac with an empty folder", true, true, true, true, MDMVerdict::clean},
        {"no configuration folder, as here", false, true, std::nullopt, true, MDMVerdict::unreadable},
        {"no hosts file", true, false, true, std::nullopt, MDMVerdict::unreadable},
    };
    // Vietnamese, so the row values match the fixed texts. The earlier language comes back when
    // the scope ends.
    LangScope vi(false);
    for (const Case& c : cases) {
        TempTree t;
        if (c.settingsFolder)
            t.mkdir(QStringLiteral("var/db/ConfigurationProfiles/Settings"));
        if (c.hostsFile)
            t.write(QStringLiteral("etc/hosts"), QByteArrayLiteral("127.0.0.1 localhost\n"));
        LockReader::Sources sources;
        sources.root = t.root();
        sources.run = [](const QString& tool, const QStringList&, double) {
            if (tool == kProfilesTool)
                return ToolResult{0, QStringLiteral("Enrolled via DEP: No\nMDM enrollment: No\n"), QString()};
            return ToolResult{0, QStringLiteral("disabled services = {\n}\n"), QString()};
        };
        const LockStatus s = read(std::nullopt, sources);
        const QList<EvidenceRow> rows = s.signalRows();
        // Rows 1, 2 and 4 depend on the settings folder, and row 3 on the hosts file.
        for (int i : {1, 2, 4}) {
            EXPECT_EQ(rows[i].state, c.rowsBCE) << c.name << ' ' << rows[i].label.toStdString();
            // Testing an optional here checks whether it holds a value, not what the value is.
            // Every case that holds a value holds true.
            EXPECT_EQ(rows[i].value, c.rowsBCE ? u8("Không có") : u8("Không đọc được")) << c.name;
        }
        EXPECT_EQ(rows[3].state, c.rowD) << c.name;
        EXPECT_EQ(rows[3].value, c.rowD ? u8("Không chặn") : u8("Không đọc được")) << c.name;
        EXPECT_EQ(s.verdict(), c.verdict) << c.name;
    }

    // A file where the folder should be is no folder read.
    TempTree f;
    // A plain file named Settings, with no hosts file beside it, so neither place counts as read.
    f.write(QStringLiteral("Settings"), {});
    MDMSignals sig;
    readFiles(f.path(QStringLiteral("Settings")), f.path(QStringLiteral("hosts")), sig);
    EXPECT_FALSE(sig.configRead);
    EXPECT_FALSE(sig.hostsRead);
}

TEST(LockReaderRead, FailingToolsLeaveTheirTraces)
{
    struct Case {
        const char* name;
        ToolResult profiles;
        ToolResult launchctl;
        QString wantRaw;
        bool wantLaunchctlRead;
    };
    // A negative status or a non-zero exit means the enrolment output is not parsed, while the raw
    // text keeps what the failed run printed. The launchd list counts as read only in the last
    // case.
    const Case cases[] = {
        {"launch failure, as on this machine",
         {-1, QString(), QStringLiteral("No such file or directory")},
         {-1, QString(), QStringLiteral("No such file or directory")},
         QStringLiteral("No such file or directory"),
         false},
        {"time-out keeps the partial output",
         {-2, QStringLiteral("Enrolled via DEP: Yes\n"), QStringLiteral("timeout")},
         {0, QStringLiteral("\"com.apple.ManagedClient\" => disabled"), QString()},
         QStringLiteral("Enrolled via DEP: Yes\ntimeout"),
         false},
        {"a failing exit code",
         {1, QStringLiteral(" out "), QStringLiteral("err\n")},
         {1, QStringLiteral("disabled services = {\n}"), QString()},
         QStringLiteral("out err"),
         false},
        {"launchd list read",
         {1, QString(), QString()},
         {0, QStringLiteral("disabled services = {\n}\n"), QString()},
         QString(),
         true},
    };
    for (const Case& c : cases) {
        LockReader::Sources sources;
        TempTree t;
        sources.root = t.root();
        sources.run = [&c](const QString& tool, const QStringList&, double) {
            // Each tool gets its case's canned result, and the arguments are ignored.
            return tool == kProfilesTool ? c.profiles : c.launchctl;
        };
        const LockStatus s = read(std::nullopt, sources);
        EXPECT_EQ(s.dep, TriState::unknown) << c.name; // a failed run's output is not read
        EXPECT_FALSE(s.sig.profilesRead) << c.name;
        EXPECT_EQ(s.mdmRaw, c.wantRaw) << c.name;
        EXPECT_EQ(s.sig.launchctlRead, c.wantLaunchctlRead) << c.name;
        EXPECT_TRUE(s.sig.disabledDaemons.isEmpty()) << c.name;
        EXPECT_EQ(s.activation, TriState::unknown) << c.name;
        // With the enrolment output unread, the verdict is unreadable whatever launchd gave.
        EXPECT_EQ(s.verdict(), MDMVerdict::unreadable) << c.name;
    }
}

TEST(LockReaderRead, OutputWithoutEnrolmentLinesIsNotRead)
{
    TempTree t;
    // Called directly with tool output that has no enrolment lines, no activation text, the tree
    // as root and a hosts path that does not exist.
    const LockStatus s =
        evaluate(QStringLiteral("  something else \n"), std::nullopt, t.root(), t.path(QStringLiteral("h")));
    EXPECT_FALSE(s.sig.profilesRead);
    // Output that cannot be parsed is still kept as raw text, trimmed.
    EXPECT_EQ(s.mdmRaw, QStringLiteral("something else"));
    // evaluate was given no launchd list, so that list stays unread.
    EXPECT_FALSE(s.sig.launchctlRead);
}

} // namespace lock_reader_test
