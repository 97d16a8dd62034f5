/*
 * Reads each entry of the sysfs power_supply class under a root into a name and a property table.
 * The table comes from the uevent file or, failing that, from the separate attribute files. prop
 * and number look properties up, and the classification methods sort entries into battery slots,
 * present system batteries and adapters. combineBatteries merges every present system battery into
 * one percentage, charging state and minutes to empty. It prefers energy readings, then charge
 * readings, then the averaged capacity attribute.
 */
#include "platform/power_supply.h"

#include "platform/sysfs.h"

#include <algorithm>
#include <cmath>

// A missing key and text that Sysfs::parseInt rejects both give no value.
std::optional<std::int64_t> PowerSupplyDevice::number(const QString& key) const
{
    const auto it = props.constFind(key);
    if (it == props.constEnd())
        return std::nullopt;
    return Sysfs::parseInt(it->toUtf8());
}

std::optional<double> PowerSupplyDevice::fullOverDesign() const
{
    // Charge figures are tried before energy figures, and the first unit with both values positive
    // wins; e.g. 45,000,000 over 50,000,000 gives 0.9.
    for (const char* unit : {"charge", "energy"}) {
        const auto full = number(QLatin1String(unit) + QStringLiteral("_full"));
        const auto design = number(QLatin1String(unit) + QStringLiteral("_full_design"));
        if (full && design && *full > 0 && *design > 0)
            return static_cast<double>(*full) / static_cast<double>(*design);
    }
    return std::nullopt;
}

bool PowerSupplyDevice::isBatterySlot() const
{
    // A scope of Device, in any case, excludes the entry, while a missing scope still counts as a
    // slot.
    return prop(QStringLiteral("type")) == u"Battery" &&
           prop(QStringLiteral("scope")).compare(u"Device", Qt::CaseInsensitive) != 0;
}

bool PowerSupplyDevice::isSystemBattery() const
{
    // Only an explicit "0" marks the slot empty, so a missing present attribute counts as present.
    return isBatterySlot() && prop(QStringLiteral("present")) != u"0";
}

bool PowerSupplyDevice::isAdapter() const
{
    const QString type = prop(QStringLiteral("type"));
    // Any other type counts, such as Mains or USB, while an entry with no type is never an
    // adapter.
    return !type.isEmpty() && type != u"Battery" && type != u"Wireless" &&
           prop(QStringLiteral("scope")).compare(u"Device", Qt::CaseInsensitive) != 0;
}

QHash<QString, QString> parsePowerSupplyUevent(QByteArrayView text)
{
    // The key is the text between the prefix and the first '=', lowered; e.g.
    // POWER_SUPPLY_VOLTAGE_NOW=12000000 becomes voltage_now with the value "12000000".
    static constexpr QByteArrayView prefix = "POWER_SUPPLY_";
    QHash<QString, QString> props;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start).trimmed();
        // A last line without a newline ends at the text's size, and start then moves past it,
        // ending the loop.
        start = end + 1;
        const qsizetype eq = line.indexOf('=');
        // eq is -1 without an '=' and equals the prefix length for an empty key like
        // "POWER_SUPPLY_=x", so both are dropped. A later duplicate key replaces the earlier
        // value.
        if (!line.startsWith(prefix) || eq <= prefix.size())
            continue;
        const QString key = QString::fromUtf8(line.sliced(prefix.size(), eq - prefix.size())).toLower();
        props.insert(key, QString::fromUtf8(line.sliced(eq + 1)));
    }
    return props;
}

namespace {

// Each attribute file of a device folder, by name.
QHash<QString, QString> readAttributes(const QString& dir)
{
    QHash<QString, QString> props;
    const QStringList names = Sysfs::list(dir);
    for (const QString& name : names) {
        if (const auto value = Sysfs::readLine(dir + u'/' + name))
            props.insert(name, *value);
    }
    return props;
}

} // namespace

QList<PowerSupplyDevice> readPowerSupplies(const QString& root)
{
    QList<PowerSupplyDevice> devices;
    const QString base = Sysfs::at(root, u"/sys/class/power_supply");
    const QStringList names = Sysfs::list(base);
    for (const QString& name : names) {
        const QString dir = base + u'/' + name;
        PowerSupplyDevice dev;
        dev.name = name;
        if (const auto text = Sysfs::read(dir + QStringLiteral("/uevent")))
            dev.props = parsePowerSupplyUevent(*text);
        else
            dev.props = readAttributes(dir);
        // The classification methods need type and scope, so each is read from its own file when
        // the table lacks it; an empty file adds nothing.
        for (const char* key : {"type", "scope"}) {
            const QString k = QString::fromLatin1(key);
            if (!dev.props.contains(k)) {
                if (const auto v = Sysfs::readLine(dir + u'/' + k); v && !v->isEmpty())
                    dev.props.insert(k, *v);
            }
        }
        devices.append(dev);
    }
    return devices;
}

namespace {

// Sum of a property over the batteries when every one of them reports it; with positive=true a
// zero or negative value counts as not reported.
std::optional<double> sumAll(const QList<const PowerSupplyDevice*>& batteries, const QString& key,
                             bool positive = false)
{
    // With no batteries the sum is 0 rather than no value.
    double sum = 0;
    for (const PowerSupplyDevice* b : batteries) {
        const auto v = b->number(key);
        if (!v || (positive && *v <= 0))
            return std::nullopt;
        sum += static_cast<double>(*v);
    }
    return sum;
}

// Some drivers report the draw as a negative figure while discharging.
std::optional<double> sumDraw(const QList<const PowerSupplyDevice*>& batteries, const QString& key)
{
    // Magnitudes are added, so -1,500,000 and 2,000,000 give 3,500,000. Unlike sumAll, a battery
    // without the key is skipped, and a zero total gives no value.
    double sum = 0;
    bool any = false;
    for (const PowerSupplyDevice* b : batteries) {
        if (const auto v = b->number(key)) {
            sum += std::abs(static_cast<double>(*v));
            any = true;
        }
    }
    if (!any || sum <= 0)
        return std::nullopt;
    return sum;
}

} // namespace

std::optional<CombinedBattery> combineBatteries(const QList<PowerSupplyDevice>& devices)
{
    QList<const PowerSupplyDevice*> batteries;
    for (const PowerSupplyDevice& d : devices) {
        if (d.isSystemBattery())
            batteries.append(&d);
    }
    if (batteries.isEmpty())
        return std::nullopt;

    // Index 0 pairs energy with power draw and index 1 pairs charge with current draw, so each
    // ratio stays within one unit.
    const QString nowKeys[2] = {QStringLiteral("energy_now"), QStringLiteral("charge_now")};
    const QString fullKeys[2] = {QStringLiteral("energy_full"), QStringLiteral("charge_full")};
    const QString drawKeys[2] = {QStringLiteral("power_now"), QStringLiteral("current_now")};
    std::optional<double> percent;
    std::optional<double> minutes;
    // The loop stops at the first unit giving a percent. E.g. energy_now 30,000,000 over
    // energy_full 60,000,000 gives 50, and power_now 15,000,000 gives 30,000,000 / 15,000,000 × 60
    // = 120 minutes. If that unit has no draw, minutes stay empty and the other unit is not tried.
    for (int unit = 0; unit < 2 && !percent; ++unit) {
        const auto now = sumAll(batteries, nowKeys[unit]);
        const auto full = sumAll(batteries, fullKeys[unit], true);
        if (!now || !full)
            continue;
        percent = *now / *full * 100.0;
        if (const auto draw = sumDraw(batteries, drawKeys[unit]))
            minutes = *now / *draw * 60.0;
    }
    // The fallback is the mean of the capacity attributes, e.g. 80 and 60 give 70; every battery
    // must report one.
    if (!percent) {
        if (const auto capacity = sumAll(batteries, QStringLiteral("capacity")))
            percent = *capacity / static_cast<double>(batteries.size());
    }

    CombinedBattery out;
    out.count = static_cast<int>(batteries.size());
    if (percent)
        out.percent = static_cast<int>(std::lround(std::clamp(*percent, 0.0, 100.0)));
    bool anyDischarging = false;
    for (const PowerSupplyDevice* b : batteries) {
        const QString status = b->prop(QStringLiteral("status"));
        out.charging = out.charging || status == u"Charging";
        anyDischarging = anyDischarging || status == u"Discharging";
    }
    // One battery charging while another discharges counts as charging, not discharging.
    out.discharging = anyDischarging && !out.charging;
    // Time to empty is set only while discharging. The driver's time_to_empty_now, in seconds, is
    // used only without an energy or charge estimate. Minutes are floored, so 119.9 gives 119.
    if (out.discharging) {
        if (!minutes) {
            if (const auto seconds = sumAll(batteries, QStringLiteral("time_to_empty_now"), true))
                minutes = *seconds / 60.0;
        }
        if (minutes)
            out.minutesToEmpty = static_cast<int>(std::floor(*minutes));
    }
    return out;
}
