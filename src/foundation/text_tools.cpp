/*
 * Unicode helpers and exact integer arithmetic: counting and cutting text by grapheme clusters
 * through QTextBoundaryFinder, strict decimal parsing, and rounding half away from zero with
 * saturation.
 */
#include "foundation/text_tools.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

namespace {

// Code-unit offsets of the first `n` grapheme boundaries after the start; fewer when the text ends.
qsizetype boundaryAfter(const QString& text, qsizetype n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype pos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text.size();
        pos = next;
    }
    return pos;
}

} // namespace

qsizetype charCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each boundary after the start closes one cluster, so an empty text counts 0.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString firstChars(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    return text.left(boundaryAfter(text, n));
}

QString lastChars(const QString& text, qsizetype n)
{
    const qsizetype count = charCount(text);
    if (n >= count)
        return text;
    if (n <= 0)
        return {};
    // Example: "héllo" with n = 2 has 5 clusters, so the cut falls after the first 3 and "lo" is
    // kept.
    return text.mid(boundaryAfter(text, count - n));
}

std::optional<std::int64_t> parseDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // Accumulate negatively so that the smallest 64-bit value parses too.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - u'0', &value))
            return std::nullopt;
    }
    if (negative)
        return value;
    // Only a negative sign can hold the minimum: "9223372036854775808" accumulates to it and is
    // refused here.
    if (value == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return -value;
}

std::int64_t roundHalfAway(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    // 2^63 is exactly representable as a double and is one past the int64 maximum, so casting any
    // r at or above it would overflow.
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

std::optional<std::int64_t> roundedRatio(std::int64_t num, std::int64_t den, std::int64_t scale)
{
    if (den == 0)
        return std::nullopt;
    std::int64_t n = 0;
    // INT64_MIN goes to the double path because the negations and signed division below cannot
    // handle it exactly.
    if (__builtin_mul_overflow(num, scale, &n) || n == std::numeric_limits<std::int64_t>::min() ||
        den == std::numeric_limits<std::int64_t>::min())
        return roundHalfAway(static_cast<double>(num) / static_cast<double>(den) *
                             static_cast<double>(scale));
    std::int64_t q = n / den;
    const std::int64_t r = n % den;
    const std::int64_t absR = r < 0 ? -r : r;
    const std::int64_t absD = den < 0 ? -den : den;
    // Rounds away from zero when twice the remainder reaches the divisor: 5/2 gives q = 2 and r =
    // 1, hence 3; -5/2 gives -3.
    if (absR >= absD - absR)
        q += ((n < 0) != (den < 0)) ? -1 : 1;
    return q;
}
