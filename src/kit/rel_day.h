#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The line on the last care run: "lần chăm sóc gần nhất hôm nay", "… hôm qua", "… 3 ngày trước",
// or "chưa chăm sóc lần nào" without one. Days are counted between calendar days in local time;
// a date after today (a clock set back) counts as today.
QString relDay(const std::optional<QDateTime>& lastCare, const QDateTime& now);
QString relDay(const std::optional<QDateTime>& lastCare);
