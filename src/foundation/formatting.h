#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

// The mark of a figure that could not be read.
inline const QString kDash = QStringLiteral("—");

// The text, or the dash when it is empty.
QString orDash(const QString& text);
// The text, or the dash when it is empty or only white space.
QString orDashIfBlank(const QString& text);

// Bytes in a binary gigabyte.
inline constexpr double kGiB = 1073741824.0;

// A machine's memory total as every screen shows it: whole binary gigabytes, the rest dropped
// ("24 GB"); the dash when it is unknown (0). Pass the installed memory (MachineFacts::installedMemory),
// never what the kernel keeps for itself out of it.
QString fmtMemory(std::uint64_t bytes);

// Thousands grouping: "." in Vietnamese, "," in English; independent of the process locale.
QString vnInt(long long value);

// Decimal units (1 GB = 10^9 bytes): "500 GB", "1.0 TB" ("1,0 TB" in Vietnamese).
QString fmtBytes(std::int64_t bytes);

// Decimal units with more steps: "1.5 TB", "250 GB", "2.3 GB", "46 MB", "4.5 MB" (commas in
// Vietnamese).
QString fmtGB(std::int64_t bytes);
// The same figure apart from its unit, for a number drawn large above it: {"3,1", "MB"}.
struct SizeText {
    QString number;
    QString unit;
};
SizeText fmtGBParts(std::int64_t bytes);

// Bytes per second: "2.5 MB/s", "12 KB/s", "512 B/s" (commas in Vietnamese).
QString fmtRate(double bytesPerSecond);

// A fan speed with thousands grouped: "1.850 vòng/phút", "1,850 rpm".
QString fmtRPM(long long rpm);

// A date formatter made for one use, in the interface language.
struct DateFormatter {
    QLocale locale;
    QString pattern;
    QString format(const QDateTime& when) const { return locale.toString(when, pattern); }
};

// viFormat is taken literally; enTemplate is a skeleton such as "yMMMd" or "jmm".
DateFormatter fmt(const QString& viFormat, const QString& enTemplate);

// The S.M.A.R.T. status for the user.
QString smartVN(const QString& status);

// printf-style fixed notation that never reads the process locale.
QString fixedDecimals(double value, int decimals);
// The same without grouping, with a decimal comma unless the interface is English: "4,0", "4.0".
QString decimalText(double value, int decimals);
