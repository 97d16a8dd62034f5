/*
 * Counts the files one photo intake skipped, by reason, and turns those counts into a single line
 * for the user. add raises the counter for a Reject, while full is raised by callers directly.
 * text reads all five counters and returns an empty string when their total is zero.
 */
#include "valuation/photo_skips.h"

#include "foundation/lang.h"

#include <QStringList>

void PhotoSkips::add(PhotoTools::Reject reason)
{
    using PhotoTools::Reject;
    switch (reason) {
    case Reject::notImage:
        ++notImage;
        break;
    case Reject::tooLarge:
        ++tooLarge;
        break;
    case Reject::tooManyPixels:
        ++tooManyPixels;
        break;
    case Reject::unreadable:
        ++unreadable;
        break;
    }
}

QString PhotoSkips::text() const
{
    const int n = total();
    // When no counter is negative, n ≥ 1 means at least one reason is appended below, so
    // reasons.last() has an element.
    if (n < 1)
        return {};
    QStringList reasons;
    if (notImage > 0)
        reasons.append(L("không phải ảnh jpg/png/heic"));
    if (tooLarge > 0)
        reasons.append(L("lớn hơn 50 MB"));
    if (tooManyPixels > 0)
        reasons.append(L("lớn hơn 100 megapixel"));
    if (unreadable > 0)
        reasons.append(L("không đọc được"));
    if (full > 0)
        reasons.append(L("đã đủ %@ ảnh", PhotoTools::kMaxPhotos));
    QString list = reasons.last();
    // One reason stands alone, two are joined by one word, and three or more take commas with the
    // joiner before the last: notImage, tooLarge and full give "a, b, hoặc c".
    if (reasons.size() == 2)
        list = L("%@ hoặc %@", reasons.first(), reasons.last());
    else if (reasons.size() > 2)
        list = L("%@, hoặc %@", reasons.first(reasons.size() - 1).join(QStringLiteral(", ")), reasons.last());
    // The count picks between two contexts, so the texts for one file and for several can differ.
    return n == 1 ? L(LContext("one file"), "Bỏ qua %@ file (%@).", n, list)
                  : L(LContext("several files"), "Bỏ qua %@ file (%@).", n, list);
}
