/*
 * Builds the shop's valuation card on a glass frame: a tag icon square, a title over a wrapping
 * line of explanation, an optional extra widget, and a text button at the end. Clicking the button
 * runs the `open` callback passed in. The card also gets a hover lift.
 */
#include "kit/views/valuation_card.h"

#include "foundation/lang.h"
#include "kit/theme.h"
#include "kit/views/hover.h"
#include "kit/views/icon_square.h"
#include "kit/views/text_button.h"
#include "kit/views/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ValuationCard::ValuationCard(std::function<void()> open, QWidget* extra, QWidget* parent)
    : GlassFrame(22, 0.55, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    row->addWidget(new IconSquare(QStringLiteral("tag.fill"), Tone::grey(0.2, 0.34).now(), 38));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        new TextLabel(L("Định giá máy tại Quenmart"), 14, QFont::DemiBold, Tone::grey(0.1, 0.896)));
    TextStyle sub{12.5, QFont::Normal, Tone::grey(0.42, 0.6272)};
    sub.wrap = true;
    texts->addWidget(
        new TextLabel(L("Gửi cấu hình + ảnh tình trạng qua Zalo, Quenmart báo giá thu cũ đổi mới."), sub));
    row->addLayout(texts, 1);

    // A null extra is skipped; a given one is added to the row, and the layout reparents it to the
    // card.
    if (extra)
        row->addWidget(extra, 0, Qt::AlignVCenter);

    open_ = new TextButton(8, 6);
    open_->addText(L("Định giá →"), TextStyle{13, QFont::DemiBold, Tone::accent()});
    // The callback is moved into the lambda; if it is empty, a click does nothing.
    connect(open_, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open)
            open();
    });
    row->addWidget(open_, 0, Qt::AlignVCenter);

    hoverLift(this, QStringLiteral("valuation"), 22, false);
}
