/*
 * Parses /proc/meminfo into a map from field name to bytes and summarises memory use from it and
 * zram. parseMemInfo scales kB values to bytes and requires MemTotal. readZramBytes adds up the
 * mm_stat figures of every zram device, and memoryUse adds selected fields into the app, wired and
 * compressed totals.
 */
#include "platform/memory_info.h"

#include "platform/sysfs.h"

std::optional<std::uint64_t> MemInfo::field(QByteArrayView name) const
{
    const auto it = fields.constFind(name.toByteArray());
    if (it == fields.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<MemInfo> parseMemInfo(QByteArrayView text)
{
    MemInfo info;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The last line counts even without a trailing newline.
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        const qsizetype colon = line.indexOf(':');
        // Lines with no key before a colon are skipped.
        if (colon <= 0)
            continue;
        QByteArrayView rest = line.sliced(colon + 1).trimmed();
        std::uint64_t scale = 1;
        // "MemTotal:  16384 kB" gives 16384 × 1024 = 16777216; lines without kB, such as
        // HugePages_Total, keep a scale of 1.
        if (rest.endsWith("kB")) {
            scale = 1024;
            rest = rest.chopped(2).trimmed();
        }
        const auto n = Sysfs::parseUInt(rest);
        // A value that does not parse drops only that field, not the whole parse.
        if (!n)
            continue;
        info.fields.insert(line.first(colon).toByteArray(), *n * scale);
    }
    // Text without MemTotal is refused, since the totals depend on it.
    if (!info.fields.contains(QByteArrayLiteral("MemTotal")))
        return std::nullopt;
    return info;
}

std::optional<MemInfo> readMemInfo(const QString& root)
{
    const auto text = Sysfs::read(Sysfs::at(root, u"/proc/meminfo"));
    return text ? parseMemInfo(*text) : std::nullopt;
}

std::optional<std::uint64_t> parseZramMmStat(QByteArrayView text)
{
    // orig_data_size compr_data_size mem_used_total ...
    const QList<QByteArray> parts = text.trimmed().toByteArray().simplified().split(' ');
    if (parts.size() < 3)
        return std::nullopt;
    // The third field is used: "4096 1024 2048 0" gives 2048.
    return Sysfs::parseUInt(parts[2]);
}

std::uint64_t readZramBytes(const QString& root)
{
    std::uint64_t total = 0;
    const QString block = Sysfs::at(root, u"/sys/block");
    const QStringList names = Sysfs::list(block);
    for (const QString& name : names) {
        if (!name.startsWith(u"zram"))
            continue;
        if (const auto text = Sysfs::read(block + u'/' + name + QStringLiteral("/mm_stat"), 1024))
            total += parseZramMmStat(*text).value_or(0);
    }
    return total;
}

MemoryUse memoryUse(const MemInfo& info, std::uint64_t zramBytes)
{
    MemoryUse use;
    use.total = info.value("MemTotal");
    use.app = info.value("AnonPages") + info.value("Shmem");
    use.wired = info.value("SUnreclaim") + info.value("KernelStack") + info.value("PageTables") +
                info.value("SecPageTables");
    use.compressed = info.value("Zswap") + zramBytes;
    return use;
}
