#pragma once

#include "valuation/photo_limits.h"

#include <QString>

// What one photo intake skipped, by reason.
struct PhotoSkips {
    int notImage = 0;
    int tooLarge = 0;
    int tooManyPixels = 0;
    int unreadable = 0;
    int full = 0; // past the photo limit

    void add(PhotoTools::Reject reason);
    int total() const { return notImage + tooLarge + tooManyPixels + unreadable + full; }
    // The intake's line: how many files were skipped, with the reasons that applied; "" for none.
    QString text() const;
};
