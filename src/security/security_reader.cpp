/*
 * Fills a SecurityStatus from four command-line tools, three property lists and the system
 * version, all reached through Sources, so a test can swap the runner, root folder and clock. Each
 * tool's text or list's dictionary goes through its own parse function, which maps it to an OnOff
 * and gives unknown when nothing recognisable is found. FileVault, the firewall and the update
 * settings have a second source, used only when the first is missing.
 */
#include "security/security_reader.h"

#include "health/machine_info.h"
#include "platform/plist_reader.h"
#include "platform/security_facts.h"
#include "platform/sysfs.h"
#include "platform/system_version.h"

namespace SecurityReader {

namespace {

OnOff onOff(std::optional<bool> fact)
{
    if (!fact)
        return OnOff::unknown;
    return *fact ? OnOff::on : OnOff::off;
}

// A Boolean or an integer as a switch; absent for anything else.
std::optional<bool> switchValue(const QVariant& v)
{
    // Other metatypes, such as Int or String, give absent, so a text value "1" is never taken as
    // on.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong() != 0;
    default:
        return std::nullopt;
    }
}

} // namespace

SecurityStatus read(bool mdmSigns, const QString& home, const Sources& sources)
{
    const auto run = [&sources](const char* tool, const char* arg) {
        return sources.run(QString::fromLatin1(tool), {QString::fromLatin1(arg)}, kToolTimeout);
    };
    SecurityStatus s;

    s.sip = parseSIP(run("/usr/bin/csrutil", "status").out);
    const ToolResult gk = run("/usr/sbin/spctl", "--status");
    // Both streams are searched, so the phrase counts whichever one spctl printed it on.
    s.gatekeeper = parseGatekeeper(gk.out + gk.err);

    // A tool that could not be started (code -1) leaves the field to this machine's own fact.
    const ToolResult fv = run("/usr/bin/fdesetup", "status");
    s.fileVault = fv.code == -1 ? onOff(SecurityFacts::diskEncrypted(sources.root)) : parseFileVault(fv.out);
    const ToolResult fw = run("/usr/libexec/ApplicationFirewall/socketfilterfw", "--getglobalstate");
    s.firewall =
        fw.code == -1 ? onOff(SecurityFacts::firewallOn(sources.root, sources.run)) : parseFirewall(fw.out);

    s.findMy = parseFindMy(
        readPlist(Sysfs::at(sources.root, QStringLiteral("/Library/Preferences/com.apple.FindMyMac.plist"))));
    // The iCloud list is read from the given home folder as it stands, not under sources.root.
    s.iCloud = parseICloud(readPlist(home + QStringLiteral("/Library/Preferences/MobileMeAccounts.plist")));

    std::optional<QVariantMap> updates = readPlist(
        Sysfs::at(sources.root, QStringLiteral("/Library/Preferences/com.apple.SoftwareUpdate.plist")));
    if (!updates) {
        // APT's default is off: both switches are handed over as they stand, never left missing.
        if (const auto apt = SecurityFacts::aptUpdates(sources.root, sources.run))
            updates = QVariantMap{{QStringLiteral("AutomaticCheckEnabled"), apt->check},
                                  {QStringLiteral("CriticalUpdateInstall"), apt->securityInstall}};
    }
    // When neither source answers, updates stays absent and the field is unknown. An APT answer
    // has no ConfigDataInstall, which parseAutoUpdate counts as on, so check and security install
    // both true give on.
    s.autoUpdate = parseAutoUpdate(updates);

    const SystemVersion v = systemVersion(sources.root);
    s.macOSMajor = v.macOSMajor;
    s.macOS = MachineInfo::systemName(v);

    s.mdmSigns = mdmSigns;
    s.readAt = sources.now();
    return s;
}

OnOff parseSIP(const QString& text)
{
    const QString t = text.toLower();
    // Custom configuration is tested first, so output that also says enabled still gives partial.
    if (t.contains(QStringLiteral("custom configuration")))
        return OnOff::partial;
    if (t.contains(QStringLiteral("status: enabled")))
        return OnOff::on;
    if (t.contains(QStringLiteral("status: disabled")))
        return OnOff::off;
    return OnOff::unknown;
}

OnOff parseGatekeeper(const QString& text)
{
    const QString t = text.toLower();
    if (t.contains(QStringLiteral("assessments enabled")))
        return OnOff::on;
    if (t.contains(QStringLiteral("assessments disabled")))
        return OnOff::off;
    return OnOff::unknown;
}

OnOff parseFirewall(const QString& text)
{
    const QString t = text.toLower();
    // Off is tested before on. The "State = n" forms are matched case-sensitively on the raw text,
    // while the phrases use the lowered copy.
    if (text.contains(QStringLiteral("State = 0")) || t.contains(QStringLiteral("is disabled")))
        return OnOff::off;
    if (text.contains(QStringLiteral("State = 1")) || text.contains(QStringLiteral("State = 2")) ||
        t.contains(QStringLiteral("is enabled")))
        return OnOff::on;
    return OnOff::unknown;
}

OnOff parseFileVault(const QString& text)
{
    if (text.contains(QStringLiteral("FileVault is On")))
        return OnOff::on;
    if (text.contains(QStringLiteral("FileVault is Off")))
        return OnOff::off;
    return OnOff::unknown;
}

OnOff parseFindMy(const std::optional<QVariantMap>& dict)
{
    if (!dict)
        return OnOff::unknown;
    const std::optional<bool> enabled = switchValue(dict->value(QStringLiteral("FMMEnabled")));
    // A readable list whose FMMEnabled is missing or is not a switch counts as off, not unknown;
    // only an unreadable list gives unknown.
    return enabled == true ? OnOff::on : OnOff::off;
}

OnOff parseICloud(const std::optional<QVariantMap>& dict)
{
    // An empty dictionary is treated like an unreadable one.
    if (!dict || dict->isEmpty())
        return OnOff::unknown;
    const QVariant accounts = dict->value(QStringLiteral("Accounts"));
    if (accounts.typeId() != QMetaType::QVariantList)
        return OnOff::unknown;
    // Only a real list decides: empty means no account is signed in, and any entry means one is.
    return accounts.toList().isEmpty() ? OnOff::off : OnOff::on;
}

OnOff parseAutoUpdate(const std::optional<QVariantMap>& dict)
{
    if (!dict)
        return OnOff::unknown;
    // A missing switch, or one of another type, counts as on.
    const auto flag = [&dict](const char* key) {
        return switchValue(dict->value(QString::fromLatin1(key))).value_or(true);
    };
    // Checking off wins over everything. With checking on, both install switches must be true or
    // missing for on, otherwise the result is partial. Example: check true, CriticalUpdateInstall
    // 0 and ConfigDataInstall missing give partial.
    if (!flag("AutomaticCheckEnabled"))
        return OnOff::off;
    if (flag("CriticalUpdateInstall") && flag("ConfigDataInstall"))
        return OnOff::on;
    return OnOff::partial;
}

std::optional<QVariantMap> readPlist(const QString& path)
{
    return PlistReader::readDict(path).dict;
}

} // namespace SecurityReader
