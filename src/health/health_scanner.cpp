#include "health/health_scanner.h"

#include "foundation/formatting.h"
#include "health/battery_facts.h"
#include "health/battery_truth.h"
#include "health/model_catalogs.h"
#include "health/ssd_extra_reader.h"
#include "platform/machine_facts.h"
#include "platform/power_adapter.h"
#include "platform/root_drive.h"
#include "platform/sysfs.h"
#include "platform/system_reports.h"
#include "platform/system_version.h"

namespace {

std::optional<QString> text(const PlistValue& value)
{
    // Only a text value counts; numbers or containers give nothing.
    if (const QString* t = value.text())
        return *t;
    return std::nullopt;
}

// A list whose elements are all dictionaries; empty for anything else.
QList<const PlistValue*> dictList(const PlistValue& value)
{
    QList<const PlistValue*> out;
    const PlistValue::Array* array = value.array();
    if (!array)
        return out;
    for (const PlistValue& element : *array) {
        // All or nothing: one element that is not a dictionary empties the whole list, so callers
        // never walk a mixed array.
        if (!element.dict())
            return {};
        out.append(&element);
    }
    return out;
}

// The report of one data type: the system profiler's, else what this machine tells in its shape.
std::optional<PlistValue> report(const QString& dataType, const ScanSources& src,
                                 const std::function<std::optional<PlistValue>()>& standIn)
{
    if (auto r = Scanner::profiler(dataType, src.run))
        return r;
    return standIn();
}

} // namespace

namespace Scanner {

std::optional<PlistValue> profiler(const QString& dataType, const ToolRunner& run)
{
    const ToolResult r =
        run(QStringLiteral("/usr/sbin/system_profiler"), {dataType, QStringLiteral("-json")}, 30);
    PlistValue parsed = PlistValue::parseJson(r.out.toUtf8());
    // Empty output, a failed run or a top-level array all fail this test and give nothing.
    if (!parsed.dict())
        return std::nullopt;
    return parsed;
}

QString sysctl(const QString& name, const QString& root)
{
    // Only these two names are answered; any other name gives an empty string.
    if (name == u"hw.model")
        return MachineFacts::modelIdentifier(root);
    if (name == u"machdep.cpu.brand_string")
        return MachineFacts::cpuBrand(root);
    return {};
}

MachineInfo readMachine(const ScanSources& src)
{
    MachineInfo m;
    m.modelIdentifier = sysctl(QStringLiteral("hw.model"), src.root);
    // The neutral name is made when shown, in the language of that moment.
    m.givenName.clear();
    // `macOS` stays empty: the running system is not macOS.
    m.system = MachineInfo::systemName(systemVersion(src.root));

    const auto hardware = report(QStringLiteral("SPHardwareDataType"), src,
                                 [&src] { return SystemReports::hardware(src.root); });
    const QList<const PlistValue*> entries =
        hardware ? dictList((*hardware)["SPHardwareDataType"]) : QList<const PlistValue*>();
    // Only the first hardware entry is read.
    if (!entries.isEmpty()) {
        const PlistValue& e = *entries.first();
        if (const auto name = text(e["machine_name"]))
            m.givenName = *name;
        // The chip name is taken from chip_type, then cpu_type, then the local CPU brand.
        if (const auto chip = text(e["chip_type"]))
            m.chip = *chip;
        else if (const auto cpu = text(e["cpu_type"]))
            m.chip = *cpu;
        else
            m.chip = sysctl(QStringLiteral("machdep.cpu.brand_string"), src.root);
        m.memory = text(e["physical_memory"]).value_or(QString());
        m.serial = text(e["serial_number"]).value_or(QString());
        m.activationLock = text(e["activation_lock_status"]);
    }
    // Falls back to the installed size only when the profiler gave no memory text.
    if (m.memory.isEmpty()) {
        // Whole GiB, truncated; nothing when the size cannot be read at all.
        if (const std::uint64_t bytes = MachineFacts::installedMemory(src.root); bytes > 0)
            m.memory = fmtMemory(bytes);
    }
    // Masked from whatever serial was read, including an empty one.
    m.serialMasked = MachineInfo::maskSerial(m.serial);
    return m;
}

BatteryInfo readBattery(const std::optional<PlistValue>& registry, const std::optional<PlistValue>& adapter)
{
    BatteryInfo b;
    // Without a registry, the BatteryInfo stays default-constructed and the adapter is ignored.
    if (!registry)
        return b;
    // Parsed from the registry alone here; scan parses again with the power report for the
    // analysis.
    const BatteryFacts f = BatteryTruth::parse(registry, std::nullopt);
    b.present = f.present;
    b.designCapacity = f.designIO ? f.designIO : f.designBD;
    b.maxCapacity = f.realMAh();
    b.cycleCount = f.cycles;
    b.temperatureC = f.tempC;
    if (f.voltageMV)
        b.voltageV = static_cast<double>(*f.voltageMV) / 1000.0;
    b.isCharging = f.isCharging;
    b.externalConnected = f.external;
    b.adapterWatts = f.adapterWatts;

    // An empty or non-dictionary adapter keeps the registry's watts. Values in milli-units are
    // divided by 1000, so 20000 mV becomes 20.0 V. AdapterVoltage is preferred over Voltage.
    if (adapter && adapter->dict() && !adapter->dict()->isEmpty()) {
        const PlistValue& a = *adapter;
        if (const auto watts = a["Watts"].integer())
            b.adapterWatts = watts;
        if (const auto name = text(a["Name"]); name && !name->isEmpty())
            b.adapterName = name;
        auto milliVolts = a["AdapterVoltage"].integer();
        if (!milliVolts)
            milliVolts = a["Voltage"].integer();
        if (milliVolts)
            b.adapterVolts = static_cast<double>(*milliVolts) / 1000.0;
        if (const auto milliAmps = a["Current"].integer())
            b.adapterAmps = static_cast<double>(*milliAmps) / 1000.0;
    }
    return b;
}

std::optional<QString> readCondition(const std::optional<PlistValue>& powerReport)
{
    if (!powerReport)
        return std::nullopt;
    return BatteryTruth::profilerCondition(*powerReport);
}

SSDInfo readSSD(const ScanSources& src)
{
    SSDInfo s;
    // Without a space reading, the size fields keep their defaults and freeRatio later treats the
    // volume as unknown.
    if (const auto space = src.space(src.root)) {
        s.totalBytes = space->total;
        s.freeBytes = space->available;
    }

    // The S.M.A.R.T. record describes the drive that holds "/", the one the report names.
    const RootDrive drive = readRootDrive(src.root);
    // Stays zeroed when no controller is found for the root drive.
    kv_nvme_smart smart{};
    if (!drive.controller.isEmpty())
        smart = src.smartLog(Sysfs::at(src.root, u"/dev/") + drive.controller);

    const auto nvme =
        report(QStringLiteral("SPNVMeDataType"), src, [&] { return SystemReports::nvme(drive, smart); });
    const PlistValue* chosen = nullptr;
    const QList<const PlistValue*> controllers =
        nvme ? dictList((*nvme)["SPNVMeDataType"]) : QList<const PlistValue*>();
    for (const PlistValue* controller : controllers) {
        // A model other than kDash means a drive was already chosen, so later controllers are
        // skipped.
        if (s.model != kDash)
            break;
        const QList<const PlistValue*> drives = dictList((*controller)["_items"]);
        for (const PlistValue* d : drives) {
            const QString* detachable = (*d)["detachable_drive"].text();
            // Detachable drives are skipped. The first other drive wins, named by device_model,
            // else _name.
            if (detachable && *detachable == u"yes")
                continue;
            chosen = d;
            if (const auto model = text((*d)["device_model"]))
                s.model = *model;
            else if (const auto name = text((*d)["_name"]))
                s.model = *name;
            if (const auto status = text((*d)["smart_status"]))
                s.smartStatus = *status;
            break;
        }
    }

    // Fallback when no NVMe drive was named: the volume mounted at "/" with a physical_drive
    // dictionary. Missing fields become kDash, and a later matching volume overwrites an earlier
    // one.
    if (s.model == kDash) {
        const auto storage = report(QStringLiteral("SPStorageDataType"), src,
                                    [&] { return SystemReports::storage(drive, smart); });
        const QList<const PlistValue*> volumes =
            storage ? dictList((*storage)["SPStorageDataType"]) : QList<const PlistValue*>();
        for (const PlistValue* v : volumes) {
            const QString* mountPoint = (*v)["mount_point"].text();
            const PlistValue& physical = (*v)["physical_drive"];
            if (!mountPoint || *mountPoint != u"/" || !physical.dict())
                continue;
            s.model = text(physical["device_name"]).value_or(kDash);
            s.smartStatus = text(physical["smart_status"]).value_or(kDash);
        }
    }

    // An empty type is passed as absent rather than as empty text.
    const std::optional<QString> fsType = drive.fsType.isEmpty() ? std::nullopt : std::optional(drive.fsType);
    s.extra = SSDExtraReader::read(chosen, SystemReports::blockStorageDevices(drive), fsType, drive.encrypted,
                                   SSDExtraReader::fileVaultOn(src.run));
    s.smart = smart;
    return s;
}

HealthReport scan(const ScanSources& src)
{
    HealthReport r = HealthReport::placeholder(src.now());
    r.machine = readMachine(src);

    const std::optional<PlistValue> registry = BatteryTruth::readIORegistry(src.root);
    // The adapter is read only when a registry exists, since readBattery ignores it otherwise.
    r.battery = readBattery(registry, registry ? readAdapterDetails(src.root) : std::nullopt);
    if (r.battery.present) {
        const QString& model = r.machine.modelIdentifier;
        // Rated cycles, condition and analysis are filled only for a present battery; otherwise
        // they keep their defaults.
        r.battery.ratedCycles = BatteryCatalog::ratedCycles(model);
        const std::optional<PlistValue> power =
            report(QStringLiteral("SPPowerDataType"), src, [&src] { return SystemReports::power(src.root); });
        r.battery.appleCondition = readCondition(power);
        const BatteryFacts facts = BatteryTruth::parse(registry, power);
        r.battery.truth = BatteryTruth::analyze(facts, model, src.now());
    }

    r.ssd = readSSD(src);
    // Overwrites the placeholder's start time with the time the scan ended.
    r.scannedAt = src.now();
    return r;
}

} // namespace Scanner
