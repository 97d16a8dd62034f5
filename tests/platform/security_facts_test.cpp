/*
 * Tests the security readers: diskEncrypted over machine fixtures, parseUfwConf and parseIsActive
 * on texts, firewall merging the ufw and firewalld answers, parseAptConfig on recorded apt-config
 * dumps, and parseOsReleaseName with systemVersion over os-release files. firewallOn and
 * aptUpdates take a ToolRunner, a function given a tool path and arguments that returns a
 * ToolResult of a code and two texts. The tests record what is asked and feed back canned results
 * instead of starting tools.
 */
#include "test_support.h"

#include "platform/security_facts.h"
#include "platform/system_version.h"

#include <gtest/gtest.h>

// Its own namespace: the reader's names are used unqualified here only.
namespace security_facts_test {

using namespace SecurityFacts;

namespace {

// Machine fixtures live under linux/<name>.
QString machine(const char* name)
{
    return fixturePath(QStringLiteral("linux/") + QString::fromUtf8(name));
}

// Recorded apt-config dumps, read as UTF-8 text.
QString recordedApt(const char* name)
{
    return QString::fromUtf8(
        readAll(fixturePath(QStringLiteral("tools/security/") + QString::fromUtf8(name))));
}

} // namespace

TEST(SecurityFacts, DiskEncryptionFollowsTheRootDevice)
{
    EXPECT_EQ(diskEncrypted(machine("desktop_luks")), true); // btrfs on LVM on LUKS
    EXPECT_EQ(diskEncrypted(machine("xps_nvme")), false);    // a plain partition
    TempTree empty;
    // With nothing under "/", encryption is unknown, nullopt, not false.
    EXPECT_EQ(diskEncrypted(empty.root()), std::nullopt); // no device under "/"
}

TEST(SecurityFacts, UfwConfiguration)
{
    struct Case {
        const char* text;
        std::optional<bool> want;
    };
    // Spaces around '=', quotes, letter case and a CR are ignored; a commented line, an unknown
    // value, a longer key and empty text give nullopt; when the key repeats, the last line wins.
    const Case cases[] = {
        {"# /etc/ufw/ufw.conf\n#\n\n# Set to yes to start on boot.\nENABLED=yes\nLOGLEVEL=low\n", true},
        {"ENABLED=no\n", false},
        {"ENABLED = \"YES\"\r\n", true},
        {"#ENABLED=yes\n", std::nullopt},
        {"ENABLED=maybe\n", std::nullopt},
        {"ENABLEDX=yes\n", std::nullopt},
        {"ENABLED=yes\nENABLED=no", false},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseUfwConf(c.text), c.want) << c.text;
}

TEST(SecurityFacts, FirewallFromUfwAndFirewalld)
{
    // "reloading" counts as active; any other word than these four, and empty text, is unknown.
    EXPECT_EQ(parseIsActive(QStringLiteral("active\n")), true);
    EXPECT_EQ(parseIsActive(QStringLiteral("reloading")), true);
    EXPECT_EQ(parseIsActive(QStringLiteral("inactive\n")), false);
    EXPECT_EQ(parseIsActive(QStringLiteral("failed")), false);
    EXPECT_EQ(parseIsActive(QStringLiteral("unknown")), std::nullopt);
    EXPECT_EQ(parseIsActive(QString()), std::nullopt);

    const std::optional<bool> on = true, off = false, unknown;
    struct Case {
        std::optional<bool> ufw, firewalld, want;
    };
    // Either source on makes the firewall on; it is off only when both say off, so one off with
    // the other unknown stays unknown.
    const Case cases[] = {
        {on, unknown, on},
        {unknown, on, on},
        {off, on, on},
        {off, off, off},
        {off, unknown, unknown},
        {unknown, off, unknown},
        {unknown, unknown, unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firewall(c.ufw, c.firewalld), c.want);

    // Read from a tree, with systemctl asked about firewalld and nothing else.
    TempTree t;
    t.write(QStringLiteral("etc/ufw/ufw.conf"), "ENABLED=no\n");
    QStringList asked;
    // Records each call as tool and arguments, and answers as a stopped unit would.
    const ToolRunner inactive = [&asked](const QString& tool, const QStringList& args, double) {
        asked.append(tool + u' ' + args.join(u' '));
        return ToolResult{3, QStringLiteral("inactive\n"), {}};
    };
    EXPECT_EQ(firewallOn(t.root(), inactive), false);
    // ufw is judged from its file alone; systemctl runs once, by full path, and only for
    // firewalld.
    EXPECT_EQ(asked, QStringList({QStringLiteral("/usr/bin/systemctl is-active firewalld.service")}));
    const ToolRunner missing = [](const QString&, const QStringList&, double) {
        return ToolResult{-1, QString(), QStringLiteral("No such file or directory")};
    };
    // A tool that can't be started leaves firewalld unknown, and ufw being off can't settle the
    // answer by itself.
    EXPECT_EQ(firewallOn(t.root(), missing), std::nullopt);
}

TEST(SecurityFacts, AptPeriodicSettings)
{
    struct Case {
        const char* name;
        QString dump;
        bool installed;
        std::optional<AptUpdates> want;
    };
    // The second field also needs the installed flag: the same unattended setting without the
    // package gives {true, false}. Key case is ignored; a day count of 0 turns checking off; a
    // non-numeric value, text with no APT keys, and empty text give nullopt.
    const Case cases[] = {
        {"recorded defaults: nothing periodic", recordedApt("apt_config_default.txt"), true,
         AptUpdates{false, false}},
        {"recorded unattended upgrades", recordedApt("apt_config_unattended.txt"), true,
         AptUpdates{true, true}},
        {"the setting without the package", recordedApt("apt_config_unattended.txt"), false,
         AptUpdates{true, false}},
        {"checks always, installs off", recordedApt("apt_config_checks_only.txt"), true,
         AptUpdates{true, false}},
        {"periodic work disabled", recordedApt("apt_config_periodic_disabled.txt"), true,
         AptUpdates{false, false}},
        {"keys in any case, days", QStringLiteral("APT::periodic::update-package-lists \"7\";\n"), true,
         AptUpdates{true, false}},
        {"zero days", QStringLiteral("APT::Periodic::Update-Package-Lists \"0\";\n"), true,
         AptUpdates{false, false}},
        {"a value that is no number", QStringLiteral("APT::Periodic::Update-Package-Lists \"weekly\";\n"),
         true, std::nullopt},
        {"no APT configuration", QStringLiteral("usage: apt-config\n"), true, std::nullopt},
        {"empty", QString(), true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAptConfig(c.dump, c.installed), c.want) << c.name;

    TempTree t;
    // Writing usr/bin/unattended-upgrade into the tree makes the package count as installed; the
    // same dump parsed with installed false gives {true, false} above.
    t.write(QStringLiteral("usr/bin/unattended-upgrade"), "#!/usr/bin/python3\n");
    // The runner itself checks that aptUpdates asks for exactly apt-config dump, by full path.
    const ToolRunner dump = [](const QString& tool, const QStringList& args, double) {
        EXPECT_EQ(tool, QStringLiteral("/usr/bin/apt-config"));
        EXPECT_EQ(args, QStringList({QStringLiteral("dump")}));
        return ToolResult{0, recordedApt("apt_config_unattended.txt"), {}};
    };
    EXPECT_EQ(aptUpdates(t.root(), dump), (AptUpdates{true, true}));
    const ToolRunner failing = [](const QString&, const QStringList&, double) {
        return ToolResult{100, {}, {}};
    };
    // A failing apt-config with no output gives nullopt rather than {false, false}.
    EXPECT_EQ(aptUpdates(t.root(), failing), std::nullopt);
}

TEST(SystemVersion, DistributionName)
{
    struct Case {
        const char* text;
        const char* want;
    };
    // PRETTY_NAME wins; otherwise NAME, followed by VERSION after a space when present; single or
    // double quotes are removed and \" unescaped; an empty PRETTY_NAME falls through to NAME, and
    // ID alone gives empty text.
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME='Arch Linux'\n", "Arch Linux"},
        {"NAME=Fedora\nVERSION=\"39 (Workstation Edition)\"\n", "Fedora 39 (Workstation Edition)"},
        {"# comment\nPRETTY_NAME=\"A \\\"quoted\\\" name\"\n", "A \"quoted\" name"},
        {"PRETTY_NAME=\"\"\nNAME=Alpine\n", "Alpine"},
        {"ID=debian\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseOsReleaseName(c.text), QString::fromUtf8(c.want)) << c.text;

    TempTree t;
    // With no os-release file the name is "Linux"; usr/lib/os-release is used only while
    // etc/os-release is absent, and macOSMajor stays 0.
    EXPECT_EQ(systemVersion(t.root()).name, QStringLiteral("Linux"));
    t.write(QStringLiteral("usr/lib/os-release"), "NAME=Fallback\n");
    EXPECT_EQ(systemVersion(t.root()).name, QStringLiteral("Fallback"));
    t.write(QStringLiteral("etc/os-release"), "PRETTY_NAME=\"Etc\"\n");
    const SystemVersion v = systemVersion(t.root());
    EXPECT_EQ(v.name, QStringLiteral("Etc"));
    EXPECT_EQ(v.macOSMajor, 0);
}

} // namespace security_facts_test
