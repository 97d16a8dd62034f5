#pragma once

#include "kit/views/tip.h"

#include <functional>

class GreenButton;

// A tip whose green button contacts the shop: it runs the given action, or without one opens the
// chat with the shop (and says so in its tooltip). The card lifts under the pointer.
class ZaloCard : public Tip {
    Q_OBJECT
public:
    ZaloCard(const QString& icon, const QString& title, const QString& text, const QString& button,
             const std::function<void()>& action = {}, QWidget* parent = nullptr);

    GreenButton* button() const { return button_; }

    // What the button does without an action of its own: opening the shop's chat, handed in by the
    // screen that shows the card (ScreenContext::openShopChat). Nothing happens without one.
    void setChatOpener(std::function<void()> open) { chat_ = std::move(open); }

private:
    GreenButton* button_;
    std::function<void()> chat_;
};
