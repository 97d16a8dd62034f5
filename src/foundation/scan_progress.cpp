/*
 * ScanProgress turns a list of weighted phases, or a fraction measured directly, into what a scan
 * panel shows: the fraction done, the current label, and a time-left estimate worked out from that
 * fraction and the start time.
 */
#include "foundation/scan_progress.h"

#include "foundation/lang.h"

#include <algorithm>
#include <cmath>

void ScanProgress::finish(const QString& id)
{
    for (ScanPhase& phase : phases) {
        if (phase.id == id) {
            phase.finished = true;
            return;
        }
    }
}

double ScanProgress::fraction() const
{
    if (fractionOverride) {
        // A NaN would pass the clamp and reach the time-left arithmetic; infinities clamp.
        if (std::isnan(*fractionOverride))
            return 0.0;
        return std::max(std::min(*fractionOverride, 1.0), 0.0);
    }
    double total = 0;
    double finished = 0;
    for (const ScanPhase& phase : phases) {
        total += phase.weight;
        if (phase.finished)
            finished += phase.weight;
    }
    // With no phases, or with every weight zero, nothing counts as done.
    return total > 0 ? finished / total : 0.0;
}

QString ScanProgress::current() const
{
    for (const ScanPhase& phase : phases) {
        if (!phase.finished)
            return phase.label;
    }
    return L("Đang tổng hợp kết quả…");
}

std::optional<QString> ScanProgress::remaining(const QDateTime& now) const
{
    if (!started)
        return std::nullopt;
    const double f = fraction();
    // There is no estimate until more than 5% is done, nor once everything is done. Example: f =
    // 0.25 after 30 s gives 0.75 × 120 = 90 s left, shown as about 2 minutes.
    if (f <= 0.05 || f >= 1)
        return std::nullopt;
    const double elapsed = static_cast<double>(started->msecsTo(now)) / 1000.0;
    const double left = (1 - f) * (elapsed / f);
    if (left < 1.5)
        return L("Sắp xong");
    if (left < 60)
        return L("Còn khoảng %@ giây", static_cast<long long>(std::round(left)));
    return L("Còn khoảng %@ phút", static_cast<long long>(std::ceil(left / 60)));
}
