/*
 * Splits both texts into code points, aligns them at their right ends into slots, and gives the
 * offsets and opacities of a rolling slot at a given progress.
 */
#include "kit/numeric_roll.h"

#include <algorithm>

namespace {

// Characters as whole code points, so a surrogate pair never splits.
QStringList codePoints(const QString& text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        out.append(text.mid(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
    return out;
}

} // namespace

namespace NumericRoll {

QList<Slot> lineUp(const QString& from, const QString& to)
{
    const QStringList a = codePoints(from);
    const QStringList b = codePoints(to);
    const qsizetype n = std::max(a.size(), b.size());
    QList<Slot> out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // ia is negative over the old text's missing left part: "99" to "100" gives slots ("" to
        // "1"), ("9" to "0"), ("9" to "0").
        const qsizetype ia = i - (n - a.size());
        const qsizetype ib = i - (n - b.size());
        out.append(Slot{ia >= 0 ? a[ia] : QString(), ib >= 0 ? b[ib] : QString()});
    }
    return out;
}

Frame frame(double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    // At 0.25 the old character is a quarter line up at 0.75 opacity, the new one three quarters
    // below at 0.25.
    return Frame{-p, 1.0 - p, 1.0 - p, p};
}

} // namespace NumericRoll
