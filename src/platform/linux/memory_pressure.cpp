/*
 * Judges memory pressure from the kernel's memory pressure file and reads the swap-out count from
 * vmstat. parseLevel compares the avg10 figures of the "some" and "full" lines with the
 * thresholds. level treats a missing or unparsable file as normal.
 */
#include "platform/memory_pressure.h"

#include "platform/sysfs.h"

namespace MemoryPressure {
namespace {

// "avg10=12.34" among the fields of one line.
std::optional<double> avg10(QByteArrayView line)
{
    for (QByteArrayView field : QByteArray(line.toByteArray()).split(' ')) {
        if (!field.startsWith("avg10="))
            continue;
        bool ok = false;
        // "avg10=12.34" gives 12.34 once the 6-character prefix is removed.
        const double v = field.sliced(6).toByteArray().toDouble(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> parseLevel(QByteArrayView text)
{
    std::optional<double> some;
    std::optional<double> full;
    for (QByteArrayView line : Sysfs::lines(text)) {
        if (line.startsWith("some "))
            some = avg10(line);
        else if (line.startsWith("full "))
            full = avg10(line);
    }
    if (!some && !full)
        return std::nullopt;
    // full is checked first, so a critical full figure wins even when some is also high.
    if (full && *full >= kCriticalFullAvg10)
        return kCritical;
    if (some && *some >= kWarningSomeAvg10)
        return kWarning;
    // When only one of the lines is present, the check on the other is skipped.
    return kNormal;
}

int level(const QString& root)
{
    const auto text = Sysfs::read(Sysfs::at(root, u"/proc/pressure/memory"));
    if (!text)
        return kNormal;
    return parseLevel(*text).value_or(kNormal);
}

std::optional<std::uint64_t> parseSwapOuts(QByteArrayView text)
{
    for (QByteArrayView line : Sysfs::lines(text)) {
        if (line.startsWith("pswpout "))
            return Sysfs::parseUInt(line.sliced(8));
    }
    return std::nullopt;
}

std::optional<std::uint64_t> swapOuts(const QString& root)
{
    const auto text = Sysfs::read(Sysfs::at(root, u"/proc/vmstat"), 1 << 20);
    if (!text)
        return std::nullopt;
    return parseSwapOuts(*text);
}

} // namespace MemoryPressure
