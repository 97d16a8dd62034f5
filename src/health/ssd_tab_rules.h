#pragma once

#include "foundation/ink.h"
#include "health/ssd_info.h"

#include <QString>

#include <cstdint>
#include <optional>

// What the health screen's SSD tab shows of one report's drive. Pure; texts in the interface
// language of the moment.
namespace SSDTabRules {

// The space card: the used share in the ring, free and total space beside it.
struct Space {
    double used = 0;         // 0 … 1; 0 for an unknown total
    QString usedText;        // "13%"; the dash for an unknown total
    bool nearlyFull = false; // under 15 % free: orange ring, warn pill and the tip
    QString pill;            // empty for an unknown total
    QString freeText;
    QString totalText;
};
Space space(const SSDInfo& ssd);

// The S.M.A.R.T. card. A status never read ("—") is neither good nor failing: no level and no
// advice.
struct Status {
    QString text;
    std::optional<Level> level;
    QString advice; // empty: none
};
Status status(const SSDInfo& ssd);

// The life card: life left from a readable S.M.A.R.T. log, else "—" with a note.
struct Life {
    bool readable = false;
    QString value;
    Level level = Level::ok; // of the wear, when readable
    QString caption;
    double bar = 0;
};
Life life(const SSDInfo& ssd);

// The note under the grid when the log could not be read, and the hover hint.
QString unreadLogNote();
QString hoverNote();

// The nearly-full tip.
QString tipTitle();
QString tipText();
QString tipButton();

} // namespace SSDTabRules
