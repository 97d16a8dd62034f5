/*
 * Reads facts about the machine from the DMI, /proc and sysfs files under root. Model and serial
 * come from DMI product fields, the CPU brand comes from cpuinfo, installed memory comes from a
 * count of memory blocks with meminfo as a fallback, and the processor count comes from sysconf.
 * When a file is missing or does not parse, each reader gives an empty value or a fallback.
 */
#include "platform/machine_facts.h"

#include "platform/memory_info.h"
#include "platform/sysfs.h"

#include <unistd.h>

namespace MachineFacts {

namespace {

QString dmi(const QString& root, QStringView name)
{
    // A missing or unreadable field gives an empty string.
    return Sysfs::readLine(Sysfs::at(root, u"/sys/class/dmi/id/") + name.toString()).value_or(QString());
}

// The value of a "key\t: value" line whose key is exactly `key`.
std::optional<QByteArrayView> cpuinfoValue(QByteArrayView text, QByteArrayView key)
{
    const QList<QByteArrayView> lines = Sysfs::lines(text);
    for (QByteArrayView line : lines) {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 requires a key before the colon; both sides are trimmed, since cpuinfo pads
        // keys with tabs.
        if (colon > 0 && line.first(colon).trimmed() == key)
            return line.sliced(colon + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

QString modelIdentifier(const QString& root)
{
    return dmi(root, u"product_name");
}

QString serialNumber(const QString& root)
{
    return dmi(root, u"product_serial");
}

QString parseCpuBrand(QByteArrayView cpuinfo)
{
    // "model name" is tried first and "Hardware" second; a key that is present but empty moves on
    // to the next one.
    for (QByteArrayView key : {QByteArrayView("model name"), QByteArrayView("Hardware")}) {
        if (const auto value = cpuinfoValue(cpuinfo, key); value && !value->isEmpty())
            return QString::fromUtf8(*value).simplified();
    }
    return {};
}

QString cpuBrand(const QString& root)
{
    const auto text = Sysfs::read(Sysfs::at(root, u"/proc/cpuinfo"), qsizetype{1024} * 1024);
    return text ? parseCpuBrand(*text) : QString();
}

std::optional<std::uint64_t> parseBlockSize(QByteArrayView text)
{
    const QByteArrayView t = text.trimmed();
    // Signs are refused here, before toULongLong could accept them.
    if (t.isEmpty() || t.front() == '-' || t.front() == '+')
        return std::nullopt;
    bool ok = false;
    // The file holds hex without "0x": "8000000" gives 134217728 bytes, which is 128 MiB.
    const qulonglong v = t.toULongLong(&ok, 16);
    if (!ok || v == 0)
        return std::nullopt;
    return v;
}

std::uint64_t installedMemory(const QString& root)
{
    const QString base = Sysfs::at(root, u"/sys/devices/system/memory");
    if (const auto text = Sysfs::read(base + QStringLiteral("/block_size_bytes"), 64)) {
        if (const auto blockSize = parseBlockSize(*text)) {
            std::uint64_t blocks = 0;
            const QStringList names = Sysfs::list(base);
            for (const QString& name : names) {
                // Only "memory" followed by an unsigned number counts, such as memory32; 64 such
                // blocks of 128 MiB give 8 GiB.
                if (name.startsWith(u"memory") && Sysfs::parseUInt(name.sliced(6).toLatin1()))
                    ++blocks;
            }
            if (blocks > 0)
                return blocks * *blockSize;
        }
    }
    constexpr std::uint64_t gib = 1ULL << 30;
    const auto info = readMemInfo(root);
    const std::uint64_t total = info ? info->value("MemTotal") : 0;
    // Rounds MemTotal up to a whole GiB: 15.5 GiB gives 16 GiB, and a missing meminfo gives 0.
    return (total + gib - 1) / gib * gib;
}

int activeProcessors()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed call (-1) or 0 reports one processor.
    return n > 0 ? int(n) : 1;
}

} // namespace MachineFacts
