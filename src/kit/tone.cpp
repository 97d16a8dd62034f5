/*
 * Builds light/dark colour pairs from Theme by evaluating each role once under a light Theme and
 * once under a dark one.
 */
#include "kit/tone.h"

namespace {

QColor fadedColor(QColor c, qreal factor)
{
    // Multiplies the existing opacity: a background at 0.18 faded by 0.5 becomes 0.09.
    c.setAlphaF(float(c.alphaF() * factor));
    return c;
}

// Takes a pointer to a Theme member function and calls it on both looks.
template <typename Role> Tone themed(Role role)
{
    return Tone::pair((Theme{false}.*role)(), (Theme{true}.*role)());
}

} // namespace

Tone Tone::pair(const QColor& light, const QColor& dark)
{
    Tone t;
    t.light_ = light;
    t.dark_ = dark;
    return t;
}

// For example, grey(0.5, 0.2) is mid grey in the light look and a dark grey in the dark look.
Tone Tone::grey(qreal light, qreal dark)
{
    return pair(QColor::fromRgbF(float(light), float(light), float(light)),
                QColor::fromRgbF(float(dark), float(dark), float(dark)));
}

Tone Tone::green()
{
    return pair(Theme::green(), Theme::green2());
}

Tone Tone::accent()
{
    return pair(Theme::green(), QColor::fromRgbF(0.31f, 0.86f, 0.48f));
}

Tone Tone::primaryText()
{
    return themed(&Theme::primaryText);
}
Tone Tone::secondaryText()
{
    return themed(&Theme::secondaryText);
}
Tone Tone::mutedText()
{
    return themed(&Theme::mutedText);
}
Tone Tone::track()
{
    return themed(&Theme::track);
}
Tone Tone::divider()
{
    return themed(&Theme::divider);
}

Tone Tone::level(Level lv)
{
    return pair(Theme{false}.color(lv), Theme{true}.color(lv));
}
Tone Tone::signal(Level lv)
{
    // One colour serves both looks, since Theme::signal does not depend on the look.
    return Tone(Theme::signal(lv));
}
Tone Tone::levelBg(Level lv)
{
    return pair(Theme{false}.pillBg(lv), Theme{true}.pillBg(lv));
}

Tone Tone::faded(qreal factor) const
{
    return pair(fadedColor(light_, factor), fadedColor(dark_, factor));
}
