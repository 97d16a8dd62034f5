#pragma once

#include "kit/views/glass.h"

#include <functional>

class TextButton;

// The shop's valuation card: a tag icon, a title with one line of explanation, an optional extra
// widget and the button that opens the valuation screen. It lifts under the pointer.
class ValuationCard : public GlassFrame {
    Q_OBJECT
public:
    // open shows the valuation screen (Navigation::openValuation); the card takes `extra` (may be
    // null) as its own.
    explicit ValuationCard(std::function<void()> open, QWidget* extra = nullptr, QWidget* parent = nullptr);

    TextButton* openButton() const { return open_; }

private:
    TextButton* open_;
};
