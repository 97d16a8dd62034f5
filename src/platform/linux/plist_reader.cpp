#include "platform/plist_reader.h"

#include "foundation/unique_fd.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QVariantList>

#include <plist/plist.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct Converter {
    QString error;

    std::optional<QVariant> value(plist_t node, int depth)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return QVariant(b != 0);
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            // The library keeps negative integers as their two's complement.
            return QVariant(static_cast<qint64>(v));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return QVariant(d);
        }
        case PLIST_STRING: {
            uint64_t len = 0;
            const char* p = plist_get_string_ptr(node, &len);
            return QVariant(p ? QString::fromUtf8(p, static_cast<qsizetype>(len)) : QString());
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* p = plist_get_data_ptr(node, &len);
            return QVariant(p ? QByteArray(p, static_cast<qsizetype>(len)) : QByteArray());
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
            return QVariant(epoch.addMSecs(static_cast<qint64>(sec) * 1000 + usec / 1000));
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            return QVariant(static_cast<quint64>(v));
        }
        case PLIST_ARRAY:
            return container(node, depth, true);
        case PLIST_DICT:
            return container(node, depth, false);
        default:
            error = QStringLiteral("unknown value type");
            return std::nullopt;
        }
    }

    std::optional<QVariant> container(plist_t node, int depth, bool array)
    {
        if (depth >= PlistReader::kMaxDepth) {
            error = QStringLiteral("nested more than %1 levels deep").arg(PlistReader::kMaxDepth);
            return std::nullopt;
        }
        if (array) {
            QVariantList list;
            const uint32_t n = plist_array_get_size(node);
            list.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                std::optional<QVariant> v = value(plist_array_get_item(node, i), depth + 1);
                if (!v)
                    return std::nullopt;
                list.append(std::move(*v));
            }
            return QVariant(list);
        }
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            const QString k = QString::fromUtf8(key);
            std::free(key);
            std::optional<QVariant> v = value(item, depth + 1);
            if (!v) {
                std::free(it);
                return std::nullopt;
            }
            map.insert(k, *v);
        }
        std::free(it);
        return QVariant(map);
    }
};

// The library recurses once per level of nesting and, for the binary form, takes time quadratic in
// the depth and copies a shared object at every reference, so the depth and the values read out are
// measured before the bytes reach it (XML has no shared objects and expands no entities: it holds
// at most a value per tag). These checks look at structure only
// (tags, or the binary offset table and container references); every value is read by the library.

bool startsWith(const QByteArray& b, qsizetype at, const char* s)
{
    const qsizetype n = static_cast<qsizetype>(std::strlen(s));
    return at + n <= b.size() && std::memcmp(b.constData() + at, s, static_cast<size_t>(n)) == 0;
}

// Deepest nesting of <dict> and <array> in XML, with comments, CDATA, processing instructions and the
// DOCTYPE skipped the way the library skips them; -1 when the text ends inside one of them.
int xmlDepth(const QByteArray& b)
{
    int depth = 0;
    int deepest = 0;
    qsizetype i = 0;
    const qsizetype n = b.size();
    auto skipPast = [&](const char* end) {
        const qsizetype at = b.indexOf(end, i);
        i = at < 0 ? n + 1 : at + static_cast<qsizetype>(std::strlen(end));
    };
    while (i < n) {
        if (b[i] != '<') {
            ++i;
            continue;
        }
        if (startsWith(b, i, "<?")) {
            skipPast("?>");
        } else if (startsWith(b, i, "<!--")) {
            skipPast("-->");
        } else if (startsWith(b, i, "<![CDATA[")) {
            skipPast("]]>");
        } else if (startsWith(b, i, "<!")) {
            const qsizetype close = b.indexOf('>', i);
            const qsizetype bracket = b.indexOf('[', i);
            if (bracket >= 0 && (close < 0 || bracket < close))
                skipPast("]>");
            else
                i = close < 0 ? n + 1 : close + 1;
        } else {
            const bool closing = i + 1 < n && b[i + 1] == '/';
            qsizetype j = i + (closing ? 2 : 1);
            const qsizetype nameStart = j;
            while (j < n && !std::strchr(" \r\n\t<>", b[j]))
                ++j;
            const QByteArray name = b.mid(nameStart, j - nameStart);
            const qsizetype close = b.indexOf('>', j);
            if (close < 0)
                return -1;
            const bool empty = b[close - 1] == '/';
            const bool nests = name == "dict" || name == "array" || name == "dict/" || name == "array/";
            if (nests && closing)
                --depth;
            else if (nests && !empty)
                deepest = std::max(deepest, ++depth);
            i = close + 1;
        }
    }
    return i > n ? -1 : deepest;
}

// Checks the binary form's trailer, offset table and container references, and measures the deepest
// nesting of arrays, sets and dictionaries and the values and the bytes of text and data the list
// reads out to, each shared object as often as it is referenced. Empty when the structure is sound,
// shallow and small enough.
QString binaryProblem(const QByteArray& b)
{
    const auto* d = reinterpret_cast<const unsigned char*>(b.constData());
    const quint64 size = static_cast<quint64>(b.size());
    if (size < 8 + 32)
        return QStringLiteral("binary list too short");
    auto be = [d](quint64 at, unsigned n) {
        quint64 v = 0;
        for (unsigned k = 0; k < n; ++k)
            v = (v << 8) | d[at + k];
        return v;
    };
    const quint64 t = size - 32;
    const unsigned offSize = d[t + 6];
    const unsigned refSize = d[t + 7];
    const quint64 objects = be(t + 8, 8);
    const quint64 top = be(t + 16, 8);
    const quint64 table = be(t + 24, 8);
    if (offSize < 1 || offSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects ||
        table < 8 || table >= t || objects > (t - table) / offSize)
        return QStringLiteral("binary trailer is damaged");

    // Where object i starts; false when its offset lies outside the objects.
    auto offsetOf = [&](quint64 obj, quint64& at) {
        at = be(table + obj * offSize, offSize);
        return at >= 8 && at < table;
    };
    // The count in the marker at `at` (a short one, or a following integer) and where the content
    // starts; false when the count is damaged.
    auto lengthOf = [&](quint64 at, quint64& n, quint64& p) {
        n = d[at] & 0x0F;
        p = at + 1;
        if (n != 0x0F)
            return true;
        if (p >= table || (d[p] >> 4) != 0x1 || (d[p] & 0x0F) > 3)
            return false;
        const unsigned bytes = 1u << (d[p] & 0x0F);
        if (p + 1 + bytes > table)
            return false;
        n = be(p + 1, bytes);
        p += 1 + bytes;
        return true;
    };
    // The library stops the whole program on a dictionary key holding U+0000, which only a UTF-16
    // key can carry through (it cuts other text at the first NUL itself). A key shared by many
    // entries is looked at once.
    std::vector<bool> keyLooked(static_cast<size_t>(objects), false);
    auto keyHoldsNul = [&](quint64 obj) {
        quint64 at = 0;
        quint64 n = 0;
        quint64 p = 0;
        if (obj >= objects || keyLooked[obj])
            return false;
        keyLooked[obj] = true;
        if (!offsetOf(obj, at) || (d[at] >> 4) != 0x6 || !lengthOf(at, n, p) || n > (table - p) / 2)
            return false; // not a UTF-16 key: the library judges it
        for (quint64 k = 0; k < n; ++k) {
            if (d[p + 2 * k] == 0 && d[p + 2 * k + 1] == 0)
                return true;
        }
        return false;
    };

    // The bytes that data or text object i holds, at most what is left of the objects; 0 for other
    // kinds. Its offset has been checked.
    auto bytesOf = [&](quint64 obj) -> quint64 {
        quint64 at = 0;
        offsetOf(obj, at);
        const unsigned kind = d[at] >> 4;
        if (kind != 0x4 && kind != 0x5 && kind != 0x6)
            return 0;
        const quint64 width = kind == 0x6 ? 2 : 1;
        quint64 n = 0;
        quint64 p = 0;
        if (!lengthOf(at, n, p) || n > (table - p) / width)
            return table - at;
        return n * width;
    };

    // Where object i's references start and how many there are; false when it is no container.
    auto refsOf = [&](quint64 obj, quint64& first, quint64& count, QString& bad) {
        quint64 at = 0;
        if (!offsetOf(obj, at)) {
            bad = QStringLiteral("object offset out of range");
            return false;
        }
        const unsigned kind = d[at] >> 4;
        if (kind != 0xA && kind != 0xB && kind != 0xC && kind != 0xD)
            return false;
        quint64 n = 0;
        quint64 p = 0;
        if (!lengthOf(at, n, p)) {
            bad = QStringLiteral("container length is damaged");
            return false;
        }
        if (kind == 0xD)
            n *= 2;
        if (n > (table - p) / refSize) {
            bad = QStringLiteral("container runs past the objects");
            return false;
        }
        for (quint64 k = 0; kind == 0xD && k < n / 2; ++k) {
            if (keyHoldsNul(be(p + k * refSize, refSize))) {
                bad = QStringLiteral("a key holds a NUL character");
                return false;
            }
        }
        first = p;
        count = n;
        return true;
    };

    // Depth first over containers only, the path never longer than the bound. A container whose
    // whole subtree was measured is not entered again, but what it reads out to counts at every
    // reference to it, as the library copies it there.
    constexpr quint32 kOnPath = std::numeric_limits<quint32>::max();
    std::vector<quint32> values(static_cast<size_t>(objects), 0); // 0 until measured
    std::vector<quint32> bytes(static_cast<size_t>(objects), 0);
    struct Step {
        quint64 obj, first, count, next, values, bytes;
    };
    std::vector<Step> path;
    const auto tooMany = [] {
        return QStringLiteral("more than %1 values once shared objects are read out")
            .arg(PlistReader::kMaxValues);
    };
    const auto tooLarge = [] {
        return QStringLiteral("more than %1 bytes of text and data once shared objects are read out")
            .arg(PlistReader::kMaxReadOut);
    };
    QString bad;
    quint64 first = 0;
    quint64 count = 0;
    if (!refsOf(top, first, count, bad))
        return bad;
    path.push_back({top, first, count, 0, 1, 0});
    values[top] = kOnPath;
    while (!path.empty()) {
        Step& s = path.back();
        if (s.next == s.count) {
            const quint64 measured = s.values;
            const quint64 measuredBytes = s.bytes;
            values[s.obj] = static_cast<quint32>(measured);
            bytes[s.obj] = static_cast<quint32>(measuredBytes);
            path.pop_back();
            if (!path.empty() && (path.back().values += measured) > PlistReader::kMaxValues)
                return tooMany();
            if (!path.empty() && (path.back().bytes += measuredBytes) > PlistReader::kMaxReadOut)
                return tooLarge();
            continue;
        }
        const quint64 child = be(s.first + s.next * refSize, refSize);
        ++s.next;
        if (child >= objects)
            return QStringLiteral("reference out of range");
        if (values[child] == kOnPath)
            return QStringLiteral("container holds itself");
        if (values[child] != 0) {
            if ((s.values += values[child]) > PlistReader::kMaxValues)
                return tooMany();
            if ((s.bytes += bytes[child]) > PlistReader::kMaxReadOut)
                return tooLarge();
            continue;
        }
        if (!refsOf(child, first, count, bad)) {
            if (!bad.isEmpty())
                return bad;
            if (++s.values > PlistReader::kMaxValues)
                return tooMany();
            if ((s.bytes += bytesOf(child)) > PlistReader::kMaxReadOut)
                return tooLarge();
            continue;
        }
        if (path.size() >= static_cast<size_t>(PlistReader::kMaxDepth))
            return QStringLiteral("nested more than %1 levels deep").arg(PlistReader::kMaxDepth);
        values[child] = kOnPath;
        path.push_back({child, first, count, 0, 1, 0});
    }
    return {};
}

struct ParseJob {
    const QByteArray* bytes;
    PlistValueRead result;
};

void* parseJob(void* arg)
{
    ParseJob& job = *static_cast<ParseJob*>(arg);
    plist_t root = nullptr;
    plist_from_memory(job.bytes->constData(), static_cast<uint32_t>(job.bytes->size()), &root);
    if (!root) {
        job.result.skip = QStringLiteral("not a property list");
        return nullptr;
    }
    Converter c;
    job.result.value = c.value(root, 0);
    if (!job.result.value)
        job.result.skip = c.error;
    plist_free(root);
    return nullptr;
}

PlistValue toPlistValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return PlistValue::bytes(v.toByteArray());
    case QMetaType::QVariantList: {
        PlistValue::Array out;
        const QVariantList list = v.toList();
        out.reserve(list.size());
        for (const QVariant& item : list)
            out.append(toPlistValue(item));
        return out;
    }
    case QMetaType::QVariantMap: {
        PlistValue::Dict out;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), toPlistValue(it.value()));
        return out;
    }
    default:
        return {}; // dates, UIDs: no reader needs them
    }
}

} // namespace

namespace PlistReader {

PlistValueRead parse(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {std::nullopt, QStringLiteral("empty")};
    if (bytes.size() > kMaxBytes)
        return {std::nullopt, QStringLiteral("larger than %1 bytes").arg(kMaxBytes)};
    if (bytes.startsWith("bplist")) {
        const QString problem = binaryProblem(bytes);
        if (!problem.isEmpty())
            return {std::nullopt, problem};
    } else {
        const int depth = xmlDepth(bytes);
        if (depth < 0)
            return {std::nullopt, QStringLiteral("text ends inside a tag or comment")};
        if (depth > kMaxDepth)
            return {std::nullopt, QStringLiteral("nested more than %1 levels deep").arg(kMaxDepth)};
    }
    // The checks above keep the library's recursion shallow; should they ever misjudge a text, the
    // parse still runs on a thread whose stack holds the deepest nesting these bytes could carry.
    ParseJob job{&bytes, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, size_t(8) * 1024 * 1024 + 16 * size_t(bytes.size()));
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, parseJob, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0)
        return {std::nullopt, QStringLiteral("no thread for the parser")};
    pthread_join(thread, nullptr);
    return job.result;
}

PlistValue parseValue(const QByteArray& bytes)
{
    const PlistValueRead read = parse(bytes);
    return read.value ? toPlistValue(*read.value) : PlistValue();
}

PlistRead parseDict(const QByteArray& bytes)
{
    PlistValueRead read = parse(bytes);
    if (!read.value)
        return {std::nullopt, read.skip};
    if (read.value->typeId() != QMetaType::QVariantMap)
        return {std::nullopt, QStringLiteral("top level is not a dictionary")};
    return {read.value->toMap(), QString()};
}

PlistRead readDict(const QString& path)
{
    const UniqueFd file(
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return {std::nullopt, QString::fromLocal8Bit(strerror(errno))};
    const int fd = file.get();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {std::nullopt, QStringLiteral("not a regular file")};
    if (st.st_size > kMaxBytes)
        return {std::nullopt, QStringLiteral("larger than %1 bytes").arg(kMaxBytes)};
    // Read to the end, one byte past the recorded size, so a file that grew is noticed.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            return {std::nullopt, QString::fromLocal8Bit(strerror(errno))};
        }
        if (n == 0)
            break;
        got += n;
        if (got == bytes.size()) {
            if (got > kMaxBytes)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxBytes + 1));
        }
    }
    if (got > kMaxBytes)
        return {std::nullopt, QStringLiteral("larger than %1 bytes").arg(kMaxBytes)};
    bytes.truncate(got);
    return parseDict(bytes);
}

} // namespace PlistReader
