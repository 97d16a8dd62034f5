/*
 * Builds the last-care line from the whole calendar days between the run and now, both in local
 * time; the one-argument form reads the system clock.
 */
#include "kit/rel_day.h"

#include "foundation/lang.h"

QString relDay(const std::optional<QDateTime>& lastCare, const QDateTime& now)
{
    if (!lastCare || !lastCare->isValid())
        return L("chưa chăm sóc lần nào");
    // A run at 23:50 yesterday, seen at 00:10 today, counts as 1 day.
    const qint64 days = lastCare->toLocalTime().date().daysTo(now.toLocalTime().date());
    QString when;
    if (days <= 0)
        when = L("hôm nay");
    else if (days == 1)
        when = L("hôm qua");
    else
        when = L("%@ ngày trước", days);
    return L("lần chăm sóc gần nhất ") + when;
}

QString relDay(const std::optional<QDateTime>& lastCare)
{
    return relDay(lastCare, QDateTime::currentDateTime());
}
