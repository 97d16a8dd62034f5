#pragma once

#include "kit/theme.h"

#include <QColor>

// A colour with a light and a dark value; views resolve it against Ink::dark() when they paint.
class Tone {
public:
    Tone() = default;
    Tone(const QColor& both) : light_(both), dark_(both) {}
    Tone(Qt::GlobalColor both) : Tone(QColor(both)) {}

    static Tone pair(const QColor& light, const QColor& dark);
    // "grey a (dark b)": opaque greys with equal components.
    static Tone grey(qreal light, qreal dark);

    static Tone green();  // the green of good figures
    static Tone accent(); // the green of the selection and the calls to action
    static Tone primaryText();
    static Tone secondaryText();
    static Tone mutedText();
    static Tone track();
    static Tone divider();
    static Tone level(Level lv);   // a severity's foreground
    static Tone levelBg(Level lv); // the background behind a severity's text
    static Tone signal(Level lv);  // Theme::signal, the same in both looks

    const QColor& light() const { return light_; }
    const QColor& dark() const { return dark_; }
    const QColor& resolve(bool dark) const { return dark ? dark_ : light_; }
    const QColor& now() const { return resolve(Ink::dark()); }

    // Both values with their opacity multiplied by `factor`.
    Tone faded(qreal factor) const;

    bool operator==(const Tone& other) const = default;

private:
    QColor light_{Qt::black};
    QColor dark_{Qt::black};
};
