/*
 * Gathers SellChecks for the sell checklist: the last Time Machine backup from tmutil, iCloud and
 * Find My through SecurityReader's property-list parsers, and the paired Bluetooth count from
 * system_profiler's JSON. Sources supplies the runner, the root folder and an optional
 * bluetoothStandIn, which is called when the profiler's output is not a JSON object.
 */
#include "security/sell_reader.h"

#include "platform/bluez_devices.h"
#include "platform/sysfs.h"
#include "security/security_reader.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace SellReader {

Sources programSources()
{
    Sources s;
    s.bluetoothStandIn = [] { return BluezDevices::report(); };
    return s;
}

SellChecks read(const QString& home, const Sources& sources)
{
    const auto tmutil = [&sources](const char* verb) {
        return sources.run(QStringLiteral("/usr/bin/tmutil"), {QString::fromLatin1(verb)},
                           kBackupToolTimeout);
    };
    SellChecks c;

    const ToolResult latest = tmutil("latestbackup");
    c.lastBackup = parseLatestBackup(latest.out);
    // destinationinfo runs only when no date was found. If neither tool could start (code -1), the
    // fixed tool-missing text is used; otherwise all four outputs are joined and classified by
    // backupText.
    if (!c.lastBackup) {
        const ToolResult destinations = tmutil("destinationinfo");
        c.backupText = latest.code == -1 && destinations.code == -1
                           ? QStringLiteral("Chưa đọc được (không thấy công cụ sao lưu)")
                           : backupText(latest.out + latest.err + destinations.out + destinations.err);
    }

    c.iCloud = SecurityReader::parseICloud(
        SecurityReader::readPlist(home + QStringLiteral("/Library/Preferences/MobileMeAccounts.plist")));
    c.findMy = SecurityReader::parseFindMy(SecurityReader::readPlist(
        Sysfs::at(sources.root, QStringLiteral("/Library/Preferences/com.apple.FindMyMac.plist"))));

    const ToolResult profiler =
        sources.run(QStringLiteral("/usr/sbin/system_profiler"),
                    {QStringLiteral("SPBluetoothDataType"), QStringLiteral("-json")}, kProfilerTimeout);
    const PlistValue report = PlistValue::parseJson(profiler.out.toUtf8());
    // When neither the report nor bluetoothStandIn yields a value, pairedBT stays absent.
    if (report.dict()) {
        c.pairedBT = pairedCount(report);
    } else if (sources.bluetoothStandIn) {
        if (const std::optional<PlistValue> standIn = sources.bluetoothStandIn())
            c.pairedBT = pairedCount(*standIn);
    }
    return c;
}

std::optional<QDateTime> parseLatestBackup(const QString& text, const QTimeZone& zone)
{
    QString path = text.trimmed();
    // A path's last component: a closing "/" ends no component of its own.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // Either suffix is removed wherever it occurs, so a name ending in .backup can still match the
    // pattern.
    name.remove(QStringLiteral(".backup"));
    name.remove(QStringLiteral(".previous"));

    // The name must be exactly four digits, dash, two, dash, two, dash, then six digits for hours,
    // minutes and seconds.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})-([0-9]{2})([0-9]{2})([0-9]{2})$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const auto part = [&m](int i) { return m.capturedView(i).toInt(); };
    const QDate date(part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    // Values that are digit-shaped but impossible, such as month 13 or hour 25, fail these checks
    // and give absent.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime when(date, time, zone);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QString backupText(const QString& printed)
{
    const QString t = printed.toLower();
    // Either phrase, in any letter case, means Time Machine is not set up; any other output is
    // reported as not yet readable.
    if (t.contains(QStringLiteral("no destinations")) || t.contains(QStringLiteral("no machine directory")))
        return QStringLiteral("Chưa cài Time Machine");
    return QStringLiteral("Chưa đọc được (ổ sao lưu chưa cắm?)");
}

std::optional<int> pairedCount(const QString& json)
{
    return pairedCount(PlistValue::parseJson(json.toUtf8()));
}

std::optional<int> pairedCount(const PlistValue& report)
{
    const PlistValue::Array* entries = report["SPBluetoothDataType"].array();
    // An empty list, or any entry that is not a dictionary, gives absent rather than zero.
    if (!entries || entries->isEmpty())
        return std::nullopt;
    if (!std::all_of(entries->cbegin(), entries->cend(), [](const PlistValue& e) { return e.dict(); }))
        return std::nullopt;
    const PlistValue& first = entries->first();
    qsizetype count = 0;
    // Only the first entry's connected and not-connected lists are counted. A missing list adds
    // nothing, so zero is possible.
    for (const char* key : {"device_connected", "device_not_connected"}) {
        if (const PlistValue::Array* devices = first[key].array())
            count += devices->size();
    }
    return static_cast<int>(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

} // namespace SellReader
