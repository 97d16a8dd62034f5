/*
 * Turns a macOS I/O Registry battery record, plus an optional system profiler power report, into a
 * BatteryFacts value of plain numbers, texts and a date. parse is the entry point: for each fact
 * it tries registry keys first, then the nested BatteryData dictionary, and for some facts the
 * profiler's health dictionaries. num, nums, str and decodeDate convert single plist values and
 * give nullopt rather than a guess when a value does not fit. realMAh later chooses which parsed
 * capacity to trust, and makerName turns a maker code into a display name.
 */
#include "health/battery_facts.h"

#include "foundation/text_tools.h"
#include "platform/battery_registry.h"

#include <QChar>

#include <cmath>

// Chooses the full-charge capacity in mAh. A MaxCapacity of 100 or less is a percentage and is
// ignored here. With appleSilicon the order is nominal, raw max, then MaxCapacity; otherwise it is
// raw max, MaxCapacity, then nominal. Example: nominal 4300 and rawMax 4350 give 4300 with
// appleSilicon and 4350 without.
std::optional<std::int64_t> BatteryFacts::realMAh() const
{
    const std::optional<std::int64_t> capacityField =
        maxCapField && *maxCapField > 100 ? maxCapField : std::nullopt;
    if (appleSilicon) {
        if (nominal)
            return nominal;
        if (rawMax)
            return rawMax;
        return capacityField;
    }
    if (rawMax)
        return rawMax;
    if (capacityField)
        return capacityField;
    return nominal;
}

namespace BatteryTruth {

namespace {

using Int = std::int64_t;
using OptInt = std::optional<Int>;

// Unicode white space, control characters and format characters (such as the byte order mark) all
// count as trim material.
bool isTrimmed(char32_t c)
{
    const QChar::Category cat = QChar::category(c);
    return QChar::isSpace(c) || cat == QChar::Other_Control || cat == QChar::Other_Format;
}

// Trims white space, line breaks and control characters from both ends, code point by code point.
QString trimControls(const QString& text)
{
    // Working on UCS-4 code points tests a character outside the BMP as a whole rather than as two
    // surrogate halves. If everything is trimmed, from meets to and the result is empty.
    const QList<uint> cps = text.toUcs4();
    qsizetype from = 0;
    qsizetype to = cps.size();
    while (from < to && isTrimmed(cps[from]))
        ++from;
    while (to > from && isTrimmed(cps[to - 1]))
        --to;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + from, to - from);
}

OptInt positive(OptInt v)
{
    // Zero and negatives count as absent: positive(0) and positive(-5) give nullopt, while 4200 is
    // kept.
    return v && *v > 0 ? v : std::nullopt;
}

template <typename T> std::optional<T> firstOf(std::optional<T> a, std::optional<T> b)
{
    // Prefers a whenever it holds a value, even zero; b is consulted only when a is empty.
    return a ? a : b;
}

// Keeps order and drops zeros and negatives: {4100, 0, -1, 4050} becomes {4100, 4050}.
QList<Int> positives(const QList<Int>& values)
{
    QList<Int> out;
    for (Int v : values) {
        if (v > 0)
            out.append(v);
    }
    return out;
}

// First positive of num(registry[key]), falling back to the battery data only for a missing key.
OptInt pos(const PlistValue& registry, const PlistValue& batteryData, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        // A registry value that exists but is not positive blocks the fallback. Example: registry
        // 0 and BatteryData 5000 under the same key skip to the next key instead of using 5000.
        OptInt v = num(registry[key]);
        if (!v)
            v = num(batteryData[key]);
        if (v && *v > 0)
            return v;
    }
    return std::nullopt;
}

std::optional<double> temperature(const PlistValue& registry, const PlistValue& batteryData)
{
    // Tries each key as a registry number, then a BatteryData number, then the first number of a
    // BatteryData array. A missing or zero reading moves on to the next key.
    for (const char* key : {"Temperature", "VirtualTemperature", "BatteryTemperature", "CellTemperature"}) {
        OptInt raw = num(registry[key]);
        if (!raw)
            raw = num(batteryData[key]);
        if (!raw) {
            const QList<Int> list = nums(batteryData[key]);
            if (!list.isEmpty())
                raw = list.first();
        }
        if (!raw || *raw == 0)
            continue;
        const double r = static_cast<double>(*raw);
        // Only VirtualTemperature between 2001 and 3999 is read as tenths of a kelvin (about
        // -73.05 to 126.75 °C); every other reading is hundredths of a degree Celsius. Example:
        // VirtualTemperature 3031 is 29.95 °C, and so is Temperature 2995.
        const bool kelvinTenths = qstrcmp(key, "VirtualTemperature") == 0 && *raw >= 2001 && *raw <= 3999;
        const double celsius = kelvinTenths ? r / 10.0 - 273.15 : r / 100.0;
        // Readings at or beyond -10 or 90 °C are skipped, and the next key is tried.
        if (!(celsius > -10.0 && celsius < 90.0))
            continue;
        // Tenths from the exact input: raw/10 and raw - 2731.5 are exact at every half.
        const double tenths = std::round(kelvinTenths ? r - 2731.5 : r / 10.0);
        // Example: kelvin tenths 3031 and hundredths 2995 both give round(299.5) = 300 tenths,
        // returned as 30.0.
        return tenths / 10.0;
    }
    return std::nullopt;
}

// The dictionaries under "sppower_battery_health_info" in report order; none unless every item of
// "SPPowerDataType" is a dictionary.
QList<PlistValue> healthInfos(const PlistValue& profiler)
{
    QList<PlistValue> out;
    // A missing or non-array SPPowerDataType gives an empty list.
    const PlistValue::Array* items = profiler["SPPowerDataType"].array();
    if (!items)
        return out;
    // One non-dictionary item discards the whole report, so a malformed array yields no partial
    // results.
    for (const PlistValue& item : *items) {
        if (!item.dict())
            return {};
    }
    for (const PlistValue& item : *items) {
        const PlistValue& info = item["sppower_battery_health_info"];
        if (info.dict())
            out.append(info);
    }
    return out;
}

OptInt digitsOf(const QString& text)
{
    // Joins every numeric character in reading order and parses the result, so "87 %" gives 87.
    // Text with no numeric character gives nullopt.
    QString digits;
    const QList<uint> cps = text.toUcs4();
    for (uint c : cps) {
        if (QChar::isNumber(c))
            digits += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    return parseDecimal(digits);
}

std::optional<DateParts> acceptDate(Int year, Int month, Int day)
{
    // Checks by range alone: years 1995–2045, months 1–12, days 1–31. The check comes before the
    // int casts, so only small values are narrowed.
    if (year < 1995 || year > 2045 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return DateParts{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

} // namespace

std::optional<PlistValue> readIORegistry(const QString& root)
{
    // A nullopt from BatteryRegistry::read reaches parse as a missing record.
    return BatteryRegistry::read(root);
}

std::optional<std::int64_t> num(const PlistValue& value)
{
    // Integers pass through, reals are truncated toward zero, and text is trimmed and parsed. Any
    // other kind gives nullopt. Example: 87.9 gives 87, and -2.5 gives -2.
    switch (value.kind()) {
    case PlistValue::Kind::integer:
        return value.integer();
    case PlistValue::Kind::real: {
        const double d = *value.real();
        // Truncated toward zero; values outside the 64-bit range are no number.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<Int>(d);
    }
    case PlistValue::Kind::text: {
        const QString t = value.text()->trimmed();
        // Blank text counts as no number, not as zero.
        if (t.isEmpty())
            return std::nullopt;
        return parseDecimal(t);
    }
    default:
        break;
    }
    return std::nullopt;
}

QList<std::int64_t> nums(const PlistValue& value)
{
    QList<Int> out;
    // Non-array input gives an empty list. Items that are not numbers are dropped, so positions in
    // the result can differ from the source.
    if (const PlistValue::Array* list = value.array()) {
        for (const PlistValue& item : *list) {
            if (const OptInt v = num(item))
                out.append(*v);
        }
    }
    return out;
}

std::optional<QString> str(const PlistValue& value)
{
    QString text;
    if (const QString* t = value.text()) {
        text = *t;
    } else if (const QByteArray* bytes = value.data()) {
        // A data blob is read only if every byte is 7-bit; a single byte above 0x7F rejects the
        // whole blob.
        for (char c : *bytes) {
            if (static_cast<unsigned char>(c) > 0x7F)
                return std::nullopt;
        }
        text = QString::fromLatin1(*bytes);
    } else {
        return std::nullopt;
    }
    text = trimControls(text);
    // Text that is empty after trimming gives nullopt; anything else goes through firstChars with
    // a limit of 40.
    if (text.isEmpty())
        return std::nullopt;
    return firstChars(text, 40);
}

std::optional<DateParts> decodeDate(const PlistValue& value)
{
    // Text is split into runs of decimal digits, and the first three runs are year, month and day.
    // Example: "2019-07-22" gives 2019, 7, 22, while "22/07/2019" gives year 22, which acceptDate
    // rejects.
    if (const QString* text = value.text()) {
        QList<Int> numbers;
        QString run;
        const auto flush = [&] {
            if (!run.isEmpty()) {
                // If parseDecimal gives nothing for a run, the run is dropped and later numbers
                // move up one place.
                if (const OptInt n = parseDecimal(run))
                    numbers.append(*n);
                run.clear();
            }
        };
        const QList<uint> cps = text->toUcs4();
        for (uint c : cps) {
            if (QChar::isDigit(c))
                run += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
            else
                flush();
        }
        flush();
        if (numbers.size() < 3)
            return std::nullopt;
        return acceptDate(numbers[0], numbers[1], numbers[2]);
    }
    // Non-text values hold a 16-bit packed date: bits 9–15 count years after 1980, bits 5–8 are
    // the month and bits 0–4 the day. Example: 23150 gives 2025-03-14.
    const OptInt packed = num(value);
    if (!packed || *packed < 1 || *packed > 65535)
        return std::nullopt;
    return acceptDate(1980 + ((*packed >> 9) & 0x7F), (*packed >> 5) & 0x0F, *packed & 0x1F);
}

std::optional<QString> profilerCondition(const PlistValue& profiler)
{
    std::optional<QString> condition;
    const QList<PlistValue> infos = healthInfos(profiler);
    // Each dictionary with condition text overwrites the previous one, so the last one in report
    // order wins.
    for (const PlistValue& info : infos) {
        if (const QString* text = info["sppower_battery_health"].text())
            condition = *text;
    }
    return condition;
}

BatteryFacts parse(const std::optional<PlistValue>& registryRecord, const std::optional<PlistValue>& profiler)
{
    BatteryFacts f;
    // Without a registry record nothing is read, the profiler included, and the default
    // BatteryFacts is returned.
    if (!registryRecord)
        return f;
    const PlistValue& reg = *registryRecord;
    const PlistValue& bdValue = reg["BatteryData"];
    // A missing or non-dictionary BatteryData is replaced by an empty dictionary, so every bd
    // lookup below indexes a dictionary.
    const PlistValue bd = bdValue.dict() ? bdValue : PlistValue(PlistValue::Dict{});

    const PlistValue& installed = reg["BatteryInstalled"];
    // BatteryInstalled may be a boolean or a number; if it is neither, or absent, the battery
    // counts as present.
    if (const std::optional<bool> b = installed.boolean())
        f.present = *b;
    else if (const OptInt n = num(installed))
        f.present = *n != 0;
    else
        f.present = true;

    f.designIO = positive(num(reg["DesignCapacity"]));
    f.designBD = positive(num(bd["DesignCapacity"]));
    f.rawMax = pos(reg, bd, {"AppleRawMaxCapacity", "RawMaxCapacity"});
    // AppleRawMaxCapacity is a candidate for both rawMax and nominal, so a record with only that
    // key gives both the same value.
    f.nominal =
        pos(reg, bd, {"FullChargeCapacity", "NominalChargeCapacity", "AppleRawMaxCapacity", "FccComp1"});
    f.maxCapField = positive(num(reg["MaxCapacity"]));
    f.rawCurrent = num(reg["AppleRawCurrentCapacity"]);
    f.qmax = positives(nums(bd["Qmax"]));
    // A positive MaxCapacity of 100 or less reads as a percentage and sets appleSilicon, as does
    // any positive Qmax entry. Example: 87 sets it, 5103 does not.
    f.appleSilicon = !f.qmax.isEmpty() || (f.maxCapField && *f.maxCapField < 101);
    f.cycles = firstOf(num(reg["CycleCount"]), num(bd["CycleCount"]));
    f.designCycles = firstOf(num(reg["DesignCycleCount9C"]), num(reg["DesignCycleCount"]));
    f.tempC = temperature(reg, bd);
    f.voltageMV = firstOf(num(reg["Voltage"]), num(reg["AppleRawBatteryVoltage"]));
    f.amperageMA = firstOf(num(reg["Amperage"]), num(reg["InstantAmperage"]));
    // The three cell-voltage sources are tried in order, and the first with a positive entry wins;
    // if none has one, cellMV stays empty.
    for (const PlistValue* cells :
         {&bd["CellVoltage"], &reg["CellVoltage"], &reg["LegacyBatteryInfo"]["CellVoltage"]}) {
        f.cellMV = positives(nums(*cells));
        if (!f.cellMV.isEmpty())
            break;
    }
    f.permanentFailure = firstOf(num(reg["PermanentFailureStatus"]), num(bd["PermanentFailureStatus"]));
    f.serial = firstOf(firstOf(str(reg["Serial"]), str(bd["Serial"])), str(reg["BatterySerialNumber"]));
    f.manufacturer = firstOf(str(reg["Manufacturer"]), str(bd["Manufacturer"]));
    f.deviceName = firstOf(str(reg["DeviceName"]), str(bd["DeviceName"]));
    f.mfg = firstOf(decodeDate(reg["ManufactureDate"]), decodeDate(bd["ManufactureDate"]));
    // Flags that are missing or not booleans read as false.
    f.isCharging = reg["IsCharging"].boolean().value_or(false);
    f.external = reg["ExternalConnected"].boolean().value_or(false);
    f.fullyCharged = reg["FullyCharged"].boolean().value_or(false);
    f.adapterWatts = num(reg["AdapterDetails"]["Watts"]);

    if (profiler) {
        const QList<PlistValue> infos = healthInfos(*profiler);
        // The percentage comes from the last dictionary carrying it as text. The cycle count is
        // taken from the first dictionary that has one, and only if the registry gave none.
        for (const PlistValue& info : infos) {
            if (const QString* pct = info["sppower_battery_health_maximum_capacity"].text())
                f.spMaxPct = digitsOf(*pct);
            if (!f.cycles)
                f.cycles = num(info["sppower_battery_cycle_count"]);
        }
        f.condition = profilerCondition(*profiler);
    }
    return f;
}

// Upper-cases the NFC form and compares it with known short codes and long names, so matching
// ignores case. The ATL group keeps the caller's own spelling inside the parentheses, and an
// unknown code is returned unchanged.
QString makerName(const QString& code)
{
    const QString up = nfc(code).toUpper();
    if (up == u"SMP" || up == u"SIMPLO")
        return QStringLiteral("Simplo (SMP)");
    if (up == u"DSY" || up == u"DESAY")
        return QStringLiteral("Desay (DSY)");
    if (up == u"SWD" || up == u"SUNWODA")
        return QStringLiteral("Sunwoda (SWD)");
    if (up == u"LGC" || up == u"LG")
        return QStringLiteral("LG Chem (LGC)");
    if (up == u"ATL" || up == u"NVT" || up == u"ATL NVT")
        return QStringLiteral("ATL (") + code + u')';
    if (up == u"SDI" || up == u"SAMSUNG")
        return QStringLiteral("Samsung SDI");
    if (up == u"DYN")
        return QStringLiteral("Dynapack (DYN)");
    if (up == u"CPT")
        return QStringLiteral("Celxpert (CPT)");
    return code;
}

} // namespace BatteryTruth
