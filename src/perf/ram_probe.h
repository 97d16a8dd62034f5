#pragma once

#include "foundation/plist_value.h"
#include "foundation/tool_runner.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One memory slot as the system profiler lists it; desc is empty for an empty slot.
struct RAMSlot {
    QString name;
    std::optional<QString> desc;
    bool operator==(const RAMSlot&) const = default;
};

// The memory facts.
struct RAMInfo {
    std::uint64_t totalBytes = 0; // installed memory
    std::optional<QString> type;
    std::optional<QString> speed;
    std::optional<QString> maker;
    std::optional<bool> soldered; // empty when the profiler gives no memory item
    QList<RAMSlot> slots;
    int pressure = 1; // 1 normal, 2 warning, 4 critical
    std::uint64_t swapUsed = 0;
    std::uint64_t availableBytes = 0;
    bool operator==(const RAMInfo&) const = default;
};

// How much memory a test may take now, and what memory is installed; changes nothing.
namespace RAMProbe {

// The memory that can be taken without pressure, from page counts: free + inactive + purgeable −
// min(free, speculative), times the page size.
std::uint64_t availableFromPages(std::uint64_t freePages, std::uint64_t inactive, std::uint64_t purgeable,
                                 std::uint64_t speculative, std::uint64_t pageSize);
// The kernel's own estimate of that (MemAvailable); 0 when it cannot be read.
std::uint64_t available(const QString& root = QStringLiteral("/"));

// Type, speed, maker, soldered and slots from the profiler's "SPMemoryDataType" report; the
// other fields stay as they are. A report without a memory item changes nothing.
void applyProfiler(RAMInfo& info, const PlistValue& report);

// All facts: installed memory, pressure, swap in use, available memory and the profiler's report.
// Runs an external tool (up to 30 s): background threads only.
RAMInfo read(const QString& root = QStringLiteral("/"), const ToolRunner& run = runTool);

} // namespace RAMProbe
