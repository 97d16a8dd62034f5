#pragma once

#include <QList>
#include <QString>

// The rolling-digits change of a figure: the old and the new text are lined up from the right
// (units under units); every position whose character changes rolls, the old character moving
// up and out while the new one rises into its place, as when counting up.
namespace NumericRoll {

struct Slot {
    QString from; // empty where the old text is shorter
    QString to;   // empty where the new text is shorter
    bool rolls() const { return from != to; }
};

QList<Slot> lineUp(const QString& from, const QString& to);

// Where the two characters of a rolling slot stand at progress p (0...1), in line heights
// (negative is up), and how opaque they are.
struct Frame {
    double fromOffset;
    double toOffset;
    double fromOpacity;
    double toOpacity;
};

Frame frame(double progress);

} // namespace NumericRoll
