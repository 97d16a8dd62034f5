/*
 * Tests SecurityReader's text and property-list parsers and its read function, which builds a
 * SecurityStatus from tool output and files under a root. read takes the MDM-sign flag, copied
 * into mdmSigns, plus a home directory and a Sources bundle holding a root, a clock and a
 * ToolRunner. The tests replace the runner with recorded(), which serves canned results by
 * executable path, logs each call and makes any unlisted tool fail to start. This lets the macOS
 * tool path and the Linux fallbacks (machine trees, ufw.conf, systemctl, apt-config, os-release)
 * run without the real tools. The parser tests pin down which phrase wins and how missing or oddly
 * typed values map to OnOff.
 */
#include "plist_fixtures.h"
#include "test_support.h"

#include "security/security_reader.h"

#include <QHash>

#include <gtest/gtest.h>

// Its own namespace: the reader's names are used unqualified here only.
namespace security_reader_test {

using namespace SecurityReader;

namespace {

QString fixture(const char* name)
{
    // Reads a text file from the tools/security fixtures, such as a recorded apt-config output.
    return QString::fromUtf8(
        readAll(fixturePath(QStringLiteral("tools/security/") + QString::fromUtf8(name))));
}

// Builds a QVariantMap from pairs; for a repeated key, insert keeps the last value.
QVariantMap dict(std::initializer_list<std::pair<QString, QVariant>> items)
{
    QVariantMap m;
    for (const auto& [k, v] : items)
        m.insert(k, v);
    return m;
}

// Tool outputs by executable; a tool not listed cannot be started, as on this machine.
ToolRunner recorded(const QHash<QString, ToolResult>& outputs, QStringList* calls = nullptr)
{
    return [outputs, calls](const QString& tool, const QStringList& args, double timeout) {
        // Every call must use a 20-second timeout. The result for an unlisted tool has exit code
        // -1 and a no-such-file message on standard error.
        EXPECT_EQ(timeout, 20.0);
        if (calls)
            calls->append(tool + u' ' + args.join(u' '));
        return outputs.value(tool, ToolResult{-1, QString(), QStringLiteral("No such file or directory")});
    };
}

} // namespace

TEST(SecurityParsers, ToolTexts)
{
    struct Case {
        const char* name;
        OnOff (*parse)(const QString&);
        QString text;
        OnOff want;
    };
    // Custom configuration beats "enabled" for SIP, and Gatekeeper matches in any letter case. For
    // the firewall, State = 0 beats "is enabled", "is disabled" matches in any case, and a
    // lowercase "state =" matches nothing. FileVault matches only its capitalised phrase.
    const Case cases[] = {
        {"SIP on", parseSIP, QStringLiteral("System Integrity Protection status: enabled.\n"), OnOff::on},
        {"SIP off", parseSIP, QStringLiteral("System Integrity Protection status: disabled.\n"), OnOff::off},
        {"SIP custom wins over enabled", parseSIP,
         QStringLiteral("System Integrity Protection status: enabled (Custom Configuration).\n"),
         OnOff::partial},
        {"SIP nothing", parseSIP, QString(), OnOff::unknown},
        {"Gatekeeper on", parseGatekeeper, QStringLiteral("assessments enabled\n"), OnOff::on},
        {"Gatekeeper off in capitals", parseGatekeeper, QStringLiteral("Assessments Disabled"), OnOff::off},
        {"Gatekeeper other", parseGatekeeper, QStringLiteral("spctl: error"), OnOff::unknown},
        {"firewall state 2", parseFirewall, QStringLiteral("Firewall is enabled. (State = 2)"), OnOff::on},
        {"firewall state 1", parseFirewall, QStringLiteral("(State = 1)"), OnOff::on},
        {"firewall state 0 wins over enabled", parseFirewall, QStringLiteral("is enabled (State = 0)"),
         OnOff::off},
        {"firewall is disabled", parseFirewall, QStringLiteral("Firewall Is Disabled."), OnOff::off},
        {"firewall is enabled", parseFirewall, QStringLiteral("Firewall is enabled."), OnOff::on},
        {"firewall nothing", parseFirewall, QStringLiteral("state = 1"), OnOff::unknown},
        {"FileVault on", parseFileVault, QStringLiteral("FileVault is On.\n"), OnOff::on},
        {"FileVault off", parseFileVault, QStringLiteral("FileVault is Off.\n"), OnOff::off},
        {"FileVault other case", parseFileVault, QStringLiteral("filevault is on."), OnOff::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parse(c.text), c.want) << c.name;
}

TEST(SecurityParsers, PropertyLists)
{
    struct Case {
        const char* name;
        OnOff (*parse)(const std::optional<QVariantMap>&);
        std::optional<QVariantMap> d;
        OnOff want;
    };
    const QString fmm = QStringLiteral("FMMEnabled");
    const QString accounts = QStringLiteral("Accounts");
    const QString check = QStringLiteral("AutomaticCheckEnabled");
    const QString critical = QStringLiteral("CriticalUpdateInstall");
    const QString config = QStringLiteral("ConfigDataInstall");
    // Find My: a missing file is unknown, any readable file without a true or non-zero FMMEnabled
    // is off, and the text "true" does not count. iCloud needs an Accounts list: empty is off, any
    // entry is on. Updates: an empty file is on, checks off beats everything, any other switch off
    // gives partial, and a non-bool text value counts as on.
    const Case cases[] = {
        {"Find My missing file", parseFindMy, std::nullopt, OnOff::unknown},
        {"Find My empty", parseFindMy, QVariantMap(), OnOff::off},
        {"Find My without the key", parseFindMy, dict({{QStringLiteral("x"), true}}), OnOff::off},
        {"Find My true", parseFindMy, dict({{fmm, true}}), OnOff::on},
        {"Find My false", parseFindMy, dict({{fmm, false}}), OnOff::off},
        {"Find My integer", parseFindMy, dict({{fmm, qint64(2)}}), OnOff::on},
        {"Find My zero", parseFindMy, dict({{fmm, qint64(0)}}), OnOff::off},
        {"Find My text", parseFindMy, dict({{fmm, QStringLiteral("true")}}), OnOff::off},
        {"iCloud missing", parseICloud, std::nullopt, OnOff::unknown},
        {"iCloud empty", parseICloud, QVariantMap(), OnOff::unknown},
        {"iCloud no accounts", parseICloud, dict({{accounts, QVariantList()}}), OnOff::off},
        {"iCloud one account", parseICloud, dict({{accounts, QVariantList{QVariantMap()}}}), OnOff::on},
        {"iCloud without Accounts", parseICloud, dict({{QStringLiteral("Other"), 1}}), OnOff::unknown},
        {"updates missing", parseAutoUpdate, std::nullopt, OnOff::unknown},
        {"updates empty", parseAutoUpdate, QVariantMap(), OnOff::on},
        {"checks off wins", parseAutoUpdate, dict({{check, false}, {critical, true}, {config, true}}),
         OnOff::off},
        {"config data 0", parseAutoUpdate, dict({{config, qint64(0)}}), OnOff::partial},
        {"critical off", parseAutoUpdate, dict({{check, true}, {critical, false}}), OnOff::partial},
        {"text switch counts as on", parseAutoUpdate, dict({{check, QStringLiteral("NO")}}), OnOff::on},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parse(c.d), c.want) << c.name;
}

TEST(SecurityRead, MacToolsAndListsWhenTheyAnswer)
{
    TempTree t;
    // Preferences sit under the root and MobileMeAccounts under the home passed to read.
    // SoftwareUpdate is written in binary form, so both plist encodings are exercised.
    t.write(QStringLiteral("Library/Preferences/com.apple.FindMyMac.plist"),
            xmlPlist(QStringLiteral("<key>FMMEnabled</key><true/>")));
    t.write(QStringLiteral("Library/Preferences/com.apple.SoftwareUpdate.plist"),
            binaryPlist(xmlPlist(QStringLiteral("<key>CriticalUpdateInstall</key><false/>"))));
    t.write(QStringLiteral("home/Library/Preferences/MobileMeAccounts.plist"),
            xmlPlist(QStringLiteral("<key>Accounts</key><array><dict/></array>")));
    QStringList calls;
    Sources sources;
    sources.root = t.root();
    // A fixed clock, so readAt can be compared exactly.
    sources.now = [] { return QDateTime(QDate(2025, 5, 6), QTime(7, 8)); };
    sources.run = recorded(
        {{QStringLiteral("/usr/bin/csrutil"),
          {0, QStringLiteral("System Integrity Protection status: disabled."), {}}},
         {QStringLiteral("/usr/sbin/spctl"), {1, QString(), QStringLiteral("assessments disabled\n")}},
         {QStringLiteral("/usr/bin/fdesetup"), {0, QStringLiteral("FileVault is On."), {}}},
         {QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw"),
          {0, QStringLiteral("(State = 0)"), {}}}},
        &calls);
    const SecurityStatus s = read(true, t.path(QStringLiteral("home")), sources);
    // Exactly these four tools, once each and in this order; the plist files are read, not run,
    // and no Linux tool is called.
    EXPECT_EQ(
        calls,
        QStringList({QStringLiteral("/usr/bin/csrutil status"), QStringLiteral("/usr/sbin/spctl --status"),
                     QStringLiteral("/usr/bin/fdesetup status"),
                     QStringLiteral("/usr/libexec/ApplicationFirewall/socketfilterfw --getglobalstate")}));
    EXPECT_EQ(s.sip, OnOff::off);
    EXPECT_EQ(s.gatekeeper, OnOff::off); // the phrase came on standard error
    EXPECT_EQ(s.fileVault, OnOff::on);
    EXPECT_EQ(s.firewall, OnOff::off);
    EXPECT_EQ(s.findMy, OnOff::on);
    EXPECT_EQ(s.iCloud, OnOff::on);
    EXPECT_EQ(s.autoUpdate, OnOff::partial);
    // mdmSigns comes from the true passed to read, and with SIP off it makes the level bad.
    EXPECT_TRUE(s.mdmSigns);
    EXPECT_EQ(s.level(), Level::bad);
    EXPECT_EQ(s.readAt, QDateTime(QDate(2025, 5, 6), QTime(7, 8)));
}

TEST(SecurityRead, ThisMachinesFactsStandInForToolsThatCannotStart)
{
    struct Case {
        const char* name;
        const char* machine; // a fixture machine under tests/fixtures/linux; else a tree with the files below
        QByteArray ufw;      // /etc/ufw/ufw.conf, when not empty
        ToolResult systemctl;
        ToolResult aptConfig;
        OnOff fileVault, firewall, autoUpdate;
        bool unattendedInstalled;
    };
    // ToolResult fields in order are exit code, standard output and standard error.
    const ToolResult noTool{-1, QString(), QStringLiteral("No such file or directory")};
    const ToolResult noSystemd{1, QString(), QStringLiteral("System has not been booted with systemd")};
    const ToolResult active{0, QStringLiteral("active\n"), {}};
    const ToolResult inactive{3, QStringLiteral("inactive\n"), {}};
    const auto apt = [](const char* name) { return ToolResult{0, fixture(name), {}}; };
    // In the fixture trees, a root on dm-crypt gives FileVault on and a plain disk gives off.
    // firewalld active or ufw ENABLED=yes gives firewall on. The unattended-upgrade setting counts
    // fully only when its program exists, otherwise partial. No readable source leaves all three
    // unknown.
    const Case cases[] = {
        {"root on dm-crypt, firewalld active, unattended setting without its package",
         "desktop_luks",
         {},
         active,
         apt("apt_config_unattended.txt"),
         OnOff::on,
         OnOff::on,
         OnOff::partial,
         false},
        {"plain disk, firewalld inactive and no ufw, checks only",
         "xps_nvme",
         {},
         inactive,
         apt("apt_config_checks_only.txt"),
         OnOff::off,
         OnOff::unknown,
         OnOff::partial,
         false},
        {"ufw on, unattended upgrades installed", nullptr, "ENABLED=yes\n", noSystemd,
         apt("apt_config_unattended.txt"), OnOff::unknown, OnOff::on, OnOff::on, true},
        {"both firewalls off, APT's defaults", nullptr, "# comment\nENABLED=no\n", inactive,
         apt("apt_config_default.txt"), OnOff::unknown, OnOff::off, OnOff::off, true},
        {"ufw off, firewalld unknown, periodic work disabled", nullptr, "ENABLED=no\n", noSystemd,
         apt("apt_config_periodic_disabled.txt"), OnOff::unknown, OnOff::unknown, OnOff::off, true},
        {"nothing to read",
         nullptr,
         {},
         noTool,
         noTool,
         OnOff::unknown,
         OnOff::unknown,
         OnOff::unknown,
         false},
    };
    for (const Case& c : cases) {
        TempTree t;
        // Only tree cases write these files; the two fixture-machine cases set neither.
        if (!c.ufw.isEmpty())
            t.write(QStringLiteral("etc/ufw/ufw.conf"), c.ufw);
        if (c.unattendedInstalled)
            t.write(QStringLiteral("usr/bin/unattended-upgrade"), "#!/usr/bin/python3\n");
        Sources sources;
        sources.root =
            c.machine ? fixturePath(QStringLiteral("linux/") + QString::fromUtf8(c.machine)) : t.root();
        sources.run = recorded({{QStringLiteral("/usr/bin/systemctl"), c.systemctl},
                                {QStringLiteral("/usr/bin/apt-config"), c.aptConfig}});
        // false means no MDM signs; with SIP and Gatekeeper unread the level is none.
        const SecurityStatus s = read(false, t.path(QStringLiteral("home")), sources);
        EXPECT_EQ(s.fileVault, c.fileVault) << c.name;
        EXPECT_EQ(s.firewall, c.firewall) << c.name;
        EXPECT_EQ(s.autoUpdate, c.autoUpdate) << c.name;
        // No fact of this machine stands for these.
        EXPECT_EQ(s.sip, OnOff::unknown) << c.name;
        EXPECT_EQ(s.gatekeeper, OnOff::unknown) << c.name;
        EXPECT_EQ(s.findMy, OnOff::unknown) << c.name;
        EXPECT_EQ(s.iCloud, OnOff::unknown) << c.name;
        EXPECT_EQ(s.macOSMajor, 0) << c.name;
        // Even with nothing to read, the version text is not empty.
        EXPECT_FALSE(s.macOS.isEmpty()) << c.name;
        EXPECT_EQ(s.level(), std::nullopt) << c.name; // neither SIP nor Gatekeeper: no verdict
    }
}

TEST(SecurityRead, TheVersionRowNamesTheRunningDistribution)
{
    TempTree t;
    t.write(QStringLiteral("etc/os-release"),
            "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    Sources sources;
    sources.root = t.root();
    // An empty table: every tool fails to start.
    sources.run = recorded({});
    const SecurityStatus s = read(false, t.path(QStringLiteral("home")), sources);
    EXPECT_EQ(s.macOS, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(s.macOSMajor, 0);
}

TEST(SecurityRead, AMacToolThatRunsIsBelievedEvenWhenItSaysNothing)
{
    // fdesetup ran and printed no phrase: unknown, not this machine's disk.
    Sources sources;
    // This tree alone would read FileVault as on, as in the dm-crypt case above.
    sources.root = fixturePath(QStringLiteral("linux/desktop_luks"));
    sources.run = recorded({{QStringLiteral("/usr/bin/fdesetup"), {1, QString(), QStringLiteral("error")}}});
    TempTree t;
    // fdesetup ran, exiting 1 with only an error, and that result is kept as unknown instead of
    // falling back to the disk.
    EXPECT_EQ(read(false, t.root(), sources).fileVault, OnOff::unknown);
}

} // namespace security_reader_test
