/*
 * Reports three security settings of a Linux system as answers that may be absent, meaning
 * unknown: whether the root drive is encrypted, whether a firewall is on, and whether APT checks
 * for and installs updates by itself. Each public query reads files under a given root folder or
 * runs a tool through the passed ToolRunner. It then hands the text to a parse function that works
 * on that text alone and can be called with sample input. The firewall answer combines the ufw
 * config file with the systemd state of firewalld. The update answer combines apt-config output
 * with whether the unattended-upgrade program exists.
 */
#include "platform/security_facts.h"

#include "platform/root_drive.h"
#include "platform/sysfs.h"

#include <QFileInfo>

namespace SecurityFacts {

namespace {

// Timeout passed with every tool run in this file.
inline constexpr double kToolTimeout = 20.0;

// An APT periodic value: a number of days (0 is off) or "always".
std::optional<bool> periodicOn(const QString& value)
{
    // "always" is matched before trimming, while numbers are trimmed, so " 1 " counts as one day.
    // Example: "7" gives true, "0" and "-1" give false, and "weekly" gives absent.
    if (value.compare(QStringLiteral("always"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const long long days = value.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return days > 0;
}

} // namespace

std::optional<bool> diskEncrypted(const QString& root)
{
    return readRootDrive(root).encrypted;
}

std::optional<bool> parseUfwConf(QByteArrayView text)
{
    std::optional<bool> enabled;
    // The last ENABLED line wins, and a later line with an unknown value resets the answer to
    // absent, so "ENABLED=yes" followed by "ENABLED=maybe" yields absent.
    for (QByteArrayView line : Sysfs::lines(text)) {
        line = line.trimmed();
        if (line.startsWith('#') || !line.startsWith("ENABLED"))
            continue;
        const qsizetype eq = line.indexOf('=');
        // The prefix test above also lets "ENABLED_X=1" through; comparing the whole key before
        // '=' drops it.
        if (eq < 0 || line.first(eq).trimmed() != "ENABLED")
            continue;
        QByteArrayView value = line.sliced(eq + 1).trimmed();
        // Only a matching quote pair is stripped: a value quoted as "yes" becomes yes, while one
        // opened with a double quote and closed with a single quote stays as is and is then
        // neither yes nor no.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        const QByteArray lower = value.toByteArray().toLower();
        if (lower == "yes")
            enabled = true;
        else if (lower == "no")
            enabled = false;
        else
            enabled = std::nullopt;
    }
    return enabled;
}

std::optional<bool> parseIsActive(const QString& out)
{
    const QString word = out.trimmed();
    // Other states, such as "activating" or "unknown", give absent.
    if (word == QStringLiteral("active") || word == QStringLiteral("reloading"))
        return true;
    if (word == QStringLiteral("inactive") || word == QStringLiteral("failed"))
        return false;
    return std::nullopt;
}

std::optional<bool> firewall(std::optional<bool> ufw, std::optional<bool> firewalld)
{
    // Either firewall being on is enough, but off needs both known to be off, so ufw off with
    // firewalld unknown gives absent.
    if (ufw == true || firewalld == true)
        return true;
    if (ufw == false && firewalld == false)
        return false;
    return std::nullopt;
}

std::optional<bool> firewallOn(const QString& root, const ToolRunner& run)
{
    std::optional<bool> ufw;
    if (const auto conf = Sysfs::read(Sysfs::at(root, QStringLiteral("/etc/ufw/ufw.conf"))))
        ufw = parseUfwConf(*conf);
    const ToolResult r =
        run(QStringLiteral("/usr/bin/systemctl"),
            {QStringLiteral("is-active"), QStringLiteral("firewalld.service")}, kToolTimeout);
    // is-active exits non-zero for every state but active: only its word counts.
    const std::optional<bool> firewalld = r.code >= 0 ? parseIsActive(r.out) : std::nullopt;
    return firewall(ufw, firewalld);
}

std::optional<AptUpdates> parseAptConfig(const QString& dump, bool unattendedInstalled)
{
    bool sawApt = false;
    QString enable, lists, unattended;
    bool haveEnable = false, haveLists = false, haveUnattended = false;
    // Each dump line is a key, a space, then a quoted value, e.g. APT::Periodic::Enable "1"; the
    // value is taken between the first and last double quote, and a repeated key keeps its last
    // value.
    for (QStringView line : QStringView(dump).tokenize(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        const qsizetype space = line.indexOf(u' ');
        if (space <= 0)
            continue;
        const QStringView key = line.first(space);
        const QStringView rest = line.sliced(space + 1).trimmed();
        // Any key starting with APT, quoted value or not, shows the output came from apt-config;
        // without one the answer is absent.
        if (key.startsWith(u"APT", Qt::CaseInsensitive))
            sawApt = true;
        const qsizetype open = rest.indexOf(u'"');
        const qsizetype close = rest.lastIndexOf(u'"');
        if (open < 0 || close <= open)
            continue;
        const QString value = rest.sliced(open + 1, close - open - 1).toString();
        if (key.compare(u"APT::Periodic::Enable", Qt::CaseInsensitive) == 0) {
            enable = value;
            haveEnable = true;
        } else if (key.compare(u"APT::Periodic::Update-Package-Lists", Qt::CaseInsensitive) == 0) {
            lists = value;
            haveLists = true;
        } else if (key.compare(u"APT::Periodic::Unattended-Upgrade", Qt::CaseInsensitive) == 0) {
            unattended = value;
            haveUnattended = true;
        }
    }
    if (!sawApt)
        return std::nullopt;

    AptUpdates u;
    // An unparsable value in any of the three settings makes the whole answer absent. When Enable
    // is present and off, the other two settings are ignored and u is returned as
    // default-constructed.
    if (haveEnable) {
        const std::optional<bool> on = periodicOn(enable);
        if (!on)
            return std::nullopt;
        if (!*on)
            return u;
    }
    if (haveLists) {
        const std::optional<bool> on = periodicOn(lists);
        if (!on)
            return std::nullopt;
        u.check = *on;
    }
    if (haveUnattended) {
        const std::optional<bool> on = periodicOn(unattended);
        if (!on)
            return std::nullopt;
        // Unattended upgrades count only when the program that performs them exists under root.
        u.securityInstall = *on && unattendedInstalled;
    }
    return u;
}

std::optional<AptUpdates> aptUpdates(const QString& root, const ToolRunner& run)
{
    const ToolResult r = run(QStringLiteral("/usr/bin/apt-config"), {QStringLiteral("dump")}, kToolTimeout);
    // Any non-zero exit gives absent, with no parsing of partial output.
    if (r.code != 0)
        return std::nullopt;
    const bool installed = QFileInfo::exists(Sysfs::at(root, QStringLiteral("/usr/bin/unattended-upgrade")));
    return parseAptConfig(r.out, installed);
}

} // namespace SecurityFacts
