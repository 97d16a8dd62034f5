#include "platform/cpu_times.h"

#include "platform/sysfs.h"

#include <array>

std::optional<CpuTimes> parseCpuTimes(QByteArrayView procStat)
{
    // The aggregate line comes first; per-processor lines start "cpu0", "cpu1" ...
    qsizetype start = 0;
    QByteArrayView line;
    while (start < procStat.size()) {
        qsizetype end = procStat.indexOf('\n', start);
        if (end < 0)
            end = procStat.size();
        line = procStat.sliced(start, end - start);
        if (line.startsWith("cpu ") || line.startsWith("cpu\t"))
            break;
        line = {};
        start = end + 1;
    }
    if (line.isEmpty())
        return std::nullopt;

    // user nice system idle iowait irq softirq steal
    std::array<std::uint64_t, 8> v{};
    int count = 0;
    qsizetype i = 3;
    while (count < int(v.size())) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        qsizetype j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        const auto n = Sysfs::parseUInt(line.sliced(i, j - i));
        if (!n)
            return std::nullopt;
        v[count++] = *n;
        i = j;
    }
    if (count < 4)
        return std::nullopt;
    CpuTimes t;
    t.user = v[0];
    t.nice = v[1];
    t.system = v[2] + v[5] + v[6] + v[7];
    t.idle = v[3] + v[4];
    return t;
}

std::optional<CpuTimes> readCpuTimes(const QString& root)
{
    // Only the first line matters; the rest of the file can be long on many-core machines.
    const auto text = Sysfs::read(Sysfs::at(root, u"/proc/stat"), 4096);
    return text ? parseCpuTimes(*text) : std::nullopt;
}
