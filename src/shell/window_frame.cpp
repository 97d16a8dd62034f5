/*
 * Holds three geometry helpers. onScreenFrame clamps a window to one screen's visible area and
 * recentres it when too little shows. leastWindowSize caps a minimum size at the visible size.
 * rectText formats rectangles for the log.
 */
#include "shell/window_frame.h"

#include <algorithm>

namespace {

QString number(qreal v)
{
    // 'g' with 15 significant digits drops trailing zeros: 100 gives "100", 1.5 gives "1.5".
    return QString::number(v, 'g', 15);
}

} // namespace

std::optional<QRectF> onScreenFrame(const QRectF& frame, const QList<QRectF>& visibleFrames,
                                    std::optional<qsizetype> mainScreen)
{
    if (visibleFrames.isEmpty())
        return std::nullopt;
    const QRectF* screen = nullptr;
    for (const QRectF& v : visibleFrames) {
        if (v.intersects(frame)) {
            screen = &v;
            break;
        }
    }
    // The main screen index is used only when it falls within the list.
    if (!screen && mainScreen && *mainScreen >= 0 && *mainScreen < visibleFrames.size())
        screen = &visibleFrames[*mainScreen];
    if (!screen)
        screen = &visibleFrames.front();
    const QRectF& v = *screen;
    const qreal w = std::min(frame.width(), v.width());
    const qreal h = std::min(frame.height(), v.height());
    const QRectF r(frame.topLeft(), QSizeF(w, h));
    const QRectF seen = v.intersected(r);
    const bool centre =
        seen.width() < 200 || seen.height() < 120 || r.top() < v.top() - 1 || r.bottom() > v.bottom() + 1;
    const QPointF origin = centre ? QPointF(v.center().x() - w / 2, v.center().y() - h / 2) : frame.topLeft();
    const QRectF target(origin, QSizeF(w, h));
    if (target == frame)
        return std::nullopt;
    return target;
}

QSize leastWindowSize(const QSize& content, int menuBarHeight, const QSize& visible)
{
    // boundedTo takes the smaller value of each dimension separately.
    return QSize(content.width(), content.height() + menuBarHeight).boundedTo(visible);
}

QString rectText(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
}
