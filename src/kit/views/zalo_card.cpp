/*
 * A Tip with one green button. Its click runs the given action or, without one, the chat opener
 * set later through setChatOpener. Its hover lift is keyed by the icon name.
 */
#include "kit/views/zalo_card.h"

#include "foundation/build_settings.h"
#include "foundation/lang.h"
#include "kit/views/green_button.h"
#include "kit/views/hover.h"
#include "kit/views/kit_text.h"

ZaloCard::ZaloCard(const QString& icon, const QString& title, const QString& text, const QString& button,
                   const std::function<void()>& action, QWidget* parent)
    : Tip(icon, title, text, parent)
{
    button_ = new GreenButton(button, false, this);
    addButton(button_);
    if (action) {
        connect(button_, &QAbstractButton::clicked, this, [action] { action(); });
    } else {
        // chat_ is read at click time, so setChatOpener may be called after construction; until
        // then a click does nothing.
        connect(button_, &QAbstractButton::clicked, this, [this] {
            if (chat_)
                chat_();
        });
        KitText::setPlainToolTip(button_,
                                 L("Mở chat Zalo với Quenmart (%@)", QStringLiteral(KELVARO_SHOP_PHONE)));
    }
    hoverLift(this, QStringLiteral("zalo.") + icon, 22, false);
}
