/*
 * Fixed colours for severity levels and neutral text roles, chosen for each look by the dark flag;
 * the static colours are the same in either look.
 */
#include "kit/theme.h"

namespace {

// An opaque grey with all three components at w.
QColor white(float w)
{
    return QColor::fromRgbF(w, w, w);
}

// The desktop's standard red in the dark palette.
const QColor kSystemRedDark(255, 69, 58);

} // namespace

QColor Theme::green()
{
    return QColor(10, 143, 60);
}
QColor Theme::withAlpha(QColor c, qreal alpha)
{
    // Replaces any existing opacity rather than multiplying it.
    c.setAlphaF(float(alpha));
    return c;
}

QColor Theme::green2()
{
    return QColor(52, 199, 89);
}
QColor Theme::orange()
{
    return QColor(255, 159, 10);
}
QColor Theme::red()
{
    return QColor(215, 0, 21);
}

QColor Theme::signalRed()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}

QColor Theme::signal(Level level)
{
    switch (level) {
    case Level::ok:
        return green2();
    case Level::warn:
        return orange();
    case Level::bad:
        // Level::bad, and any value outside the enum, fall through to the signal red.
        break;
    }
    return signalRed();
}

QColor Theme::color(Level level) const
{
    switch (level) {
    case Level::ok:
        return dark ? green2() : green();
    case Level::warn:
        return dark ? QColor::fromRgbF(1.0f, 0.72f, 0.30f) : QColor(199, 119, 0);
    case Level::bad:
        return dark ? QColor(255, 122, 115) : red();
    }
    // Reached only by a level value outside the enum.
    return green();
}

QColor Theme::pillBg(Level level) const
{
    switch (level) {
    case Level::ok:
        return dark ? withAlpha(green2(), 0.18f) : QColor(227, 247, 233);
    case Level::warn:
        return dark ? withAlpha(orange(), 0.18f) : QColor(255, 243, 220);
    case Level::bad:
        // In the dark look the red background is the desktop red at 20 % opacity, slightly above
        // the 18 % used for the other two levels.
        return dark ? withAlpha(kSystemRedDark, 0.2f) : QColor(255, 229, 231);
    }
    // The same out-of-range fallback, giving the light look's ok background.
    return QColor(227, 247, 233);
}

QColor Theme::primaryText() const
{
    // The dark-look neutrals are opaque greys at 0.95, 0.70, 0.62 and 0.26.
    return dark ? white(0.95f) : QColor(29, 29, 31);
}
QColor Theme::secondaryText() const
{
    return dark ? white(0.70f) : QColor(110, 110, 115);
}
QColor Theme::mutedText() const
{
    return dark ? white(0.62f) : QColor(142, 142, 147);
}
QColor Theme::track() const
{
    return dark ? white(0.26f) : QColor(240, 240, 244);
}
QColor Theme::divider() const
{
    return dark ? white(0.26f) : QColor(236, 236, 240);
}
