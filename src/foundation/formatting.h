#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

// Thousands grouping: "." in Vietnamese, "," in English; independent of the process locale.
QString vnInt(long long value);

// Decimal units (1 GB = 10^9 bytes): "500 GB", "1.0 TB" ("1,0 TB" in Vietnamese).
QString fmtBytes(std::int64_t bytes);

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
