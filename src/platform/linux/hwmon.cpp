/*
 * Finds hardware-monitor chips and thermal zones under the sysfs tree that Sysfs::at gives for
 * root, and reads their temperature and fan inputs. readHwmonChips visits each chip directory,
 * moving to its device subdirectory when only that holds a name file, and collects the directory's
 * temp and fan inputs as lists of index, label and input path sorted by index. readThermalZones
 * pairs each thermal_zone's type with its temp path. readCelsius and readRpm then read a single
 * input path, and temperatures arrive in thousandths of a degree.
 */
#include "platform/hwmon.h"

#include "platform/sysfs.h"

#include <algorithm>

namespace {

// "temp3_input" with prefix "temp" → 3; anything else → absent.
std::optional<int> inputIndex(const QString& file, QStringView prefix)
{
    if (!file.startsWith(prefix) || !file.endsWith(u"_input"))
        return std::nullopt;
    // The digits lie between the prefix and the 6 characters of "_input": for "temp3_input" that
    // is 11 - 4 - 6 = 1 character, "3".
    const QStringView digits = QStringView(file).sliced(prefix.size(), file.size() - prefix.size() - 6);
    bool ok = false;
    const int n = digits.toInt(&ok);
    // An empty run ("temp_input") or one that does not start with a digit, such as a signed one,
    // is refused, so only plain digits give an index.
    if (!ok || digits.isEmpty() || !digits.front().isDigit())
        return std::nullopt;
    return n;
}

QList<HwmonInput> inputs(const QString& dir, const QStringList& files, QStringView prefix)
{
    QList<HwmonInput> out;
    for (const QString& file : files) {
        const auto n = inputIndex(file, prefix);
        if (!n)
            continue;
        // The label file is found from the parsed number, so "temp3_input" looks for
        // dir/temp3_label; a missing label becomes an empty string.
        const QString stem = dir + u'/' + prefix.toString() + QString::number(*n);
        out.append(
            {*n, Sysfs::readLine(stem + QStringLiteral("_label")).value_or(QString()), dir + u'/' + file});
    }
    // Directory order is not relied on; inputs come out by number, e.g. temp1, temp2, temp10.
    std::sort(out.begin(), out.end(),
              [](const HwmonInput& a, const HwmonInput& b) { return a.index < b.index; });
    return out;
}

} // namespace

QList<HwmonChip> readHwmonChips(const QString& root)
{
    QList<HwmonChip> chips;
    const QString base = Sysfs::at(root, u"/sys/class/hwmon");
    const QStringList names = Sysfs::list(base);
    for (const QString& name : names) {
        QString dir = base + u'/' + name;
        auto chipName = Sysfs::readLine(dir + QStringLiteral("/name"));
        // When the chip directory has no name file but its device subdirectory does, that
        // subdirectory becomes the chip's dir, and its inputs are listed there.
        if (!chipName && Sysfs::exists(dir + QStringLiteral("/device/name"))) {
            dir += u"/device";
            chipName = Sysfs::readLine(dir + QStringLiteral("/name"));
        }
        const QStringList files = Sysfs::list(dir);
        HwmonChip chip;
        chip.dir = dir;
        chip.name = chipName.value_or(QString());
        chip.temps = inputs(dir, files, u"temp");
        chip.fans = inputs(dir, files, u"fan");
        // A chip is kept even when it has no name and no inputs.
        chips.append(chip);
    }
    return chips;
}

QList<ThermalZone> readThermalZones(const QString& root)
{
    QList<ThermalZone> zones;
    const QString base = Sysfs::at(root, u"/sys/class/thermal");
    const QStringList names = Sysfs::list(base);
    for (const QString& name : names) {
        if (!name.startsWith(u"thermal_zone"))
            continue;
        const QString dir = base + u'/' + name;
        zones.append({Sysfs::readLine(dir + QStringLiteral("/type")).value_or(QString()),
                      dir + QStringLiteral("/temp")});
    }
    return zones;
}

std::optional<double> parseMilliCelsius(QByteArrayView text)
{
    const auto milli = Sysfs::parseInt(text);
    if (!milli)
        return std::nullopt;
    // sysfs gives millidegrees: "45000" becomes 45.0.
    return static_cast<double>(*milli) / 1000.0;
}

std::optional<double> readCelsius(const QString& input)
{
    // At most 64 bytes are read; an unreadable file or text that parseInt refuses gives no value.
    const auto text = Sysfs::read(input, 64);
    return text ? parseMilliCelsius(*text) : std::nullopt;
}

std::optional<double> readRpm(const QString& input)
{
    const auto rpm = Sysfs::readInt(input);
    if (!rpm)
        return std::nullopt;
    return static_cast<double>(*rpm);
}
