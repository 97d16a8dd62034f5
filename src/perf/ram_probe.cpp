/*
 * Gathers memory facts. Installed size and pressure come from platform readers, swap use and
 * available memory from the meminfo table under root, and type, speed, maker, soldering and slots
 * from the profiler's plist report. read fills a RAMInfo from these in turn, and applyProfiler
 * overwrites only the profiler-derived fields.
 */
#include "perf/ram_probe.h"

#include "health/health_scanner.h"
#include "platform/machine_facts.h"
#include "platform/memory_info.h"
#include "platform/memory_pressure.h"

#include <algorithm>

namespace RAMProbe {
namespace {

// A text the profiler gives, unless it is empty or says "empty" or "unknown".
std::optional<QString> usable(const PlistValue& v)
{
    const QString* text = v.text();
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString lower = text->toLower();
    // The comparison ignores case, so "Empty" and "UNKNOWN" are absent too.
    if (lower == u"empty" || lower == u"unknown")
        return std::nullopt;
    return *text;
}

QString textOr(const PlistValue& v, const QString& fallback)
{
    const QString* text = v.text();
    return text ? *text : fallback;
}

} // namespace

std::uint64_t availableFromPages(std::uint64_t freePages, std::uint64_t inactive, std::uint64_t purgeable,
                                 std::uint64_t speculative, std::uint64_t pageSize)
{
    // Subtracting at most the free count keeps the unsigned sum from wrapping; free 100, inactive
    // 50, purgeable 10 and speculative 30 pages of 16384 bytes give 130 × 16384.
    return (freePages + inactive + purgeable - std::min(freePages, speculative)) * pageSize;
}

std::uint64_t available(const QString& root)
{
    const auto info = readMemInfo(root);
    return info ? info->value("MemAvailable") : 0;
}

void applyProfiler(RAMInfo& info, const PlistValue& report)
{
    const PlistValue::Array* items = report["SPMemoryDataType"].array();
    // Only the first element is read, and only when it is a dictionary.
    if (!items || items->isEmpty() || !items->first().dict())
        return;
    const PlistValue& item = items->first();
    const QString* upgradeableText = item["is_memory_upgradeable"].text();
    // An absent key reads as an empty string, so a machine with slots but no such key counts as
    // not soldered.
    const QString upgradeable = upgradeableText ? upgradeableText->toLower() : QString();

    const PlistValue::Array* slotList = item["_items"].array();
    QList<const PlistValue*> slotItems;
    if (slotList) {
        for (const PlistValue& slot : *slotList) {
            if (slot.dict())
                slotItems.append(&slot);
        }
    }
    // With no slot dictionaries, type and maker come from the item itself, and the memory counts
    // as soldered whatever is_memory_upgradeable says.
    if (slotItems.isEmpty()) {
        // Memory on the chip or the board.
        info.type = usable(item["dimm_type"]);
        info.maker = usable(item["dimm_manufacturer"]);
        info.speed.reset();
        info.slots.clear();
        info.soldered = true;
        return;
    }
    info.soldered = upgradeable == u"no";
    // Resetting first lets the first filled slot with a usable value supply each field and drops
    // values from an earlier report.
    info.type.reset();
    info.speed.reset();
    info.maker.reset();
    info.slots.clear();
    for (const PlistValue* slot : slotItems) {
        const QString size = textOr((*slot)["dimm_size"], {});
        const QString slotType = textOr((*slot)["dimm_type"], {});
        const QString name = textOr((*slot)["_name"], QStringLiteral("?"));
        // An empty slot keeps its name without a description and adds nothing to type, speed or
        // maker.
        if (size.toLower() == u"empty") {
            info.slots.append(RAMSlot{name, std::nullopt});
            continue;
        }
        if (!info.type)
            info.type = usable((*slot)["dimm_type"]);
        if (!info.speed)
            info.speed = usable((*slot)["dimm_speed"]);
        if (!info.maker)
            info.maker = usable((*slot)["dimm_manufacturer"]);
        // The description joins the raw size and type texts with a space, for example "8 GB DDR4".
        info.slots.append(RAMSlot{name, size + u' ' + slotType});
    }
}

RAMInfo read(const QString& root, const ToolRunner& run)
{
    RAMInfo info;
    info.totalBytes = MachineFacts::installedMemory(root);
    info.pressure = MemoryPressure::level(root);
    if (const auto mem = readMemInfo(root)) {
        const std::uint64_t total = mem->value("SwapTotal");
        const std::uint64_t free = mem->value("SwapFree");
        // Swap in use is clamped to 0 when the free figure exceeds the total.
        info.swapUsed = total > free ? total - free : 0;
        info.availableBytes = mem->value("MemAvailable");
    }
    if (const auto report = Scanner::profiler(QStringLiteral("SPMemoryDataType"), run))
        applyProfiler(info, *report);
    return info;
}

} // namespace RAMProbe
