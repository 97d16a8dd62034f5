#pragma once

#include "cnvme/kv_nvme_smart.h"
#include "foundation/plist_value.h"
#include "foundation/tool_runner.h"
#include "health/health_report.h"
#include "platform/disk_space.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>

// What a scan reads; the defaults read the running machine. Tests hand in a fixture root, recorded
// tool outputs, S.M.A.R.T. records, volume sizes and a fixed clock.
struct ScanSources {
    QString root = QStringLiteral("/"); // system files (/sys, /proc, /dev) are read under it
    ToolRunner run = runTool;
    // The S.M.A.R.T. log of an NVMe controller device such as "/dev/nvme0".
    std::function<kv_nvme_smart(const QString& device)> smartLog = [](const QString& device) {
        kv_nvme_smart s{};
        kv_read_nvme_smart_device(QFile::encodeName(device).constData(), &s);
        return s;
    };
    std::function<std::optional<DiskSpace>(const QString& path)> space = diskSpace;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// Reads the machine into one health report. Every reading that fails leaves its placeholder; no
// error is ever reported. Blocks for the whole scan: call it from background work only.
namespace Scanner {

HealthReport scan(const ScanSources& sources = {});

// The system profiler's JSON report of one data type ("SPHardwareDataType"); absent when the tool
// gives no dictionary (as where it does not exist).
std::optional<PlistValue> profiler(const QString& dataType, const ToolRunner& run = runTool);

// "hw.model" and "machdep.cpu.brand_string" as the machine tells them; empty for anything else.
QString sysctl(const QString& name, const QString& root = QStringLiteral("/"));

MachineInfo readMachine(const ScanSources& sources);

// The battery's registry record and the connected adapter's details; without a record, the
// battery-less placeholder. The condition, rated cycles and analysis stay for scan to fill.
BatteryInfo readBattery(const std::optional<PlistValue>& registry, const std::optional<PlistValue>& adapter);

// The battery condition text of a parsed power report.
std::optional<QString> readCondition(const std::optional<PlistValue>& powerReport);

SSDInfo readSSD(const ScanSources& sources);

} // namespace Scanner
