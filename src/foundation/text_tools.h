#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Text that comes from outside is compared with built-in texts in this form.
QString nfc(const QString& text);

// Counting in user-perceived characters (grapheme clusters), never in bytes or code units.
qsizetype charCount(const QString& text);
QString firstChars(const QString& text, qsizetype n);
QString lastChars(const QString& text, qsizetype n);

// A whole decimal number: an optional leading "+" or "-", then ASCII digits only.
// Anything else, an empty text or an overflow gives nothing.
std::optional<std::int64_t> parseDecimal(QStringView text);

// Half away from zero (2.5 -> 3, -2.5 -> -3), saturating at the 64-bit range; NaN gives 0.
std::int64_t roundHalfAway(double value);

// num * scale / den rounded half away from zero, computed exactly; den 0 gives nothing.
std::optional<std::int64_t> roundedRatio(std::int64_t num, std::int64_t den, std::int64_t scale);
