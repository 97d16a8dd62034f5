#pragma once

#include "foundation/ink.h"
#include "foundation/shown_text.h"

#include <utility>

// A screen's status line that lasts until a scan started after it has finished: what it says is
// about the results on screen, so newer results take it away. The owner numbers its scans as they
// start (1, 2, …) and says which one finished. Main thread only.
class ScanMessage {
public:
    // Tells the line while `started` scans have started: it outlives every scan up to that one, so
    // a scan running now ends without taking it. The level says how it is drawn.
    void tell(ShownText text, int started, Level level = Level::ok)
    {
        text_ = std::move(text);
        lastsThrough_ = started;
        level_ = level;
    }
    // The scan numbered `run` has finished; true when that took the line away.
    bool scanFinished(int run)
    {
        if (text_.isEmpty() || run <= lastsThrough_)
            return false;
        text_.clear();
        return true;
    }
    void clear() { text_.clear(); }

    QString text() const { return text_.text(); }
    bool isEmpty() const { return text_.isEmpty(); }
    Level level() const { return level_; }

private:
    ShownText text_;
    int lastsThrough_ = 0;
    Level level_ = Level::ok;
};
