/*
 * Locale-independent number, size, rate and date texts for the two interface languages: numbers
 * are formed with a '.' decimal point and, outside English, switched to a comma, and dates pick an
 * en_US or Vietnamese locale from Lang::en().
 */
#include "foundation/formatting.h"

#include "foundation/lang.h"

#include <array>
#include <charconv>

QString fixedDecimals(double value, int decimals)
{
    std::array<char, 64> buf{};
    // std::to_chars ignores the process locale, unlike printf-style formatting.
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    // A result longer than the 64-char buffer falls back to QString::number.
    if (res.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(buf.data(), res.ptr - buf.data());
}

QString orDash(const QString& text)
{
    return text.isEmpty() ? kDash : text;
}

QString orDashIfBlank(const QString& text)
{
    return text.trimmed().isEmpty() ? kDash : text;
}

QString vnInt(long long value)
{
    const QChar sep = Lang::en() ? u',' : u'.';
    // The magnitude is taken without negating value itself: for LLONG_MIN, -(value + 1) is
    // LLONG_MAX and adding 1ULL gives 2^63 in unsigned arithmetic.
    const QString digits = QString::number(value < 0 ? -(value + 1) + 1ULL : value);
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // 1234567 gives 1.234.567.
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return value < 0 ? u'-' + out : out;
}

QString fmtBytes(std::int64_t bytes)
{
    const double x = static_cast<double>(bytes) / 1e9;
    QString number;
    QString unit;
    // 1.5e12 bytes gives x = 1500 and "1.5 TB"; 5e11 gives "500 GB".
    if (x >= 1000) {
        number = fixedDecimals(x / 1000, 1);
        unit = QStringLiteral(" TB");
    } else {
        number = fixedDecimals(x, 0);
        unit = QStringLiteral(" GB");
    }
    if (!Lang::en())
        number.replace(u'.', u',');
    return number + unit;
}

QString fmtMemory(std::uint64_t bytes)
{
    if (bytes == 0)
        return kDash;
    // Shifting by 30 keeps whole GiB: 25769803776 bytes gives 24.
    return QString::number(bytes >> 30) + QStringLiteral(" GB");
}

QString decimalText(double value, int places)
{
    QString number = fixedDecimals(value, places);
    if (!Lang::en())
        number.replace(u'.', u',');
    return number;
}

SizeText fmtGBParts(std::int64_t bytes)
{
    const double gb = static_cast<double>(bytes) / 1e9;
    if (gb >= 1000)
        return {decimalText(gb / 1000, 1), QStringLiteral("TB")};
    if (gb >= 10)
        return {decimalText(gb, 0), QStringLiteral("GB")};
    if (gb >= 0.1)
        return {decimalText(gb, 1), QStringLiteral("GB")};
    // Below 0.1 GB the figure switches to MB: 3.1e6 bytes gives "3,1" in Vietnamese, and 46e6
    // gives "46".
    const double mb = static_cast<double>(bytes) / 1e6;
    return {decimalText(mb, mb >= 10 ? 0 : 1), QStringLiteral("MB")};
}

QString fmtGB(std::int64_t bytes)
{
    const SizeText t = fmtGBParts(bytes);
    return t.number + u' ' + t.unit;
}

QString fmtRate(double bytesPerSecond)
{
    if (bytesPerSecond >= 1'000'000)
        return decimalText(bytesPerSecond / 1e6, 1) + QStringLiteral(" MB/s");
    if (bytesPerSecond >= 1000)
        return decimalText(bytesPerSecond / 1000, 0) + QStringLiteral(" KB/s");
    // Under 1000 B/s the fraction is dropped by truncation.
    return QString::number(static_cast<long long>(bytesPerSecond)) + QStringLiteral(" B/s");
}

QString fmtRPM(long long rpm)
{
    return vnInt(rpm) + L(" vòng/phút");
}

namespace {

// en_US patterns for the skeletons the screens use.
QString englishPattern(const QString& skeleton)
{
    static const QHash<QString, QString> patterns = {
        {QStringLiteral("yMMMd"), QStringLiteral("MMM d, yyyy")},
        {QStringLiteral("yMMMMd"), QStringLiteral("MMMM d, yyyy")},
        {QStringLiteral("yMMM"), QStringLiteral("MMM yyyy")},
        {QStringLiteral("yMMMM"), QStringLiteral("MMMM yyyy")},
        {QStringLiteral("MMMd"), QStringLiteral("MMM d")},
        {QStringLiteral("yMd"), QStringLiteral("M/d/yyyy")},
        {QStringLiteral("jmm"), QStringLiteral("h:mm AP")},
        {QStringLiteral("jm"), QStringLiteral("h:mm AP")},
        {QStringLiteral("Hm"), QStringLiteral("HH:mm")},
        {QStringLiteral("yMMMdjmm"), QStringLiteral("MMM d, yyyy, h:mm AP")},
        {QStringLiteral("yMMMd jmm"), QStringLiteral("MMM d, yyyy, h:mm AP")},
        {QStringLiteral("EEEE"), QStringLiteral("dddd")},
    };
    // A skeleton not in the table falls back to the en_US short date format.
    return patterns.value(skeleton,
                          QLocale(QLocale::English, QLocale::UnitedStates).dateFormat(QLocale::ShortFormat));
}

} // namespace

DateFormatter fmt(const QString& viFormat, const QString& enTemplate)
{
    if (Lang::en())
        return {QLocale(QLocale::English, QLocale::UnitedStates), englishPattern(enTemplate)};
    // The Vietnamese pattern is used verbatim; only English goes through the skeleton table.
    return {QLocale(QLocale::Vietnamese, QLocale::Vietnam), viFormat};
}

QString smartVN(const QString& status)
{
    // Matching ignores case; an unknown status is shown in its original form inside the fallback
    // text.
    const QString lower = status.toLower();
    if (lower == u"verified")
        return L("Ổn");
    if (lower == u"failing")
        return L("Ổ tự báo sắp hỏng — sao lưu ngay");
    if (lower == u"—" || lower.isEmpty())
        return QStringLiteral("—");
    return L("Không rõ (%@)", status);
}
