/*
 * Builds the ports step's panel: a rows block with the charger and the USB device count, a notice
 * of newly seen devices, a list of attached devices and a fixed note. Each model change requests
 * refresh through refreshLater_, and refresh rebuilds all three parts from usbNow, adapter and
 * newUSB.
 */
#include "usedmac/views/ports_panel.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/notice.h"
#include "kit/views/rows.h"
#include "kit/views/text_label.h"
#include "usedmac/used_mac_model.h"

#include <QVBoxLayout>

PortsPanel::PortsPanel(UsedMacModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    rows_ = new Rows;
    column->addWidget(rows_);
    notice_ = new Notice(QString(), Level::ok);
    column->addWidget(notice_);

    TextStyle listStyle;
    listStyle.size = 11.5;
    listStyle.tone = Tone::mutedText();
    listStyle.wrap = true;
    devices_ = new TextLabel(QString(), listStyle);
    column->addWidget(devices_);

    TextStyle noteStyle;
    noteStyle.size = 11;
    noteStyle.tone = Tone::mutedText();
    noteStyle.wrap = true;
    column->addWidget(new TextLabel(L("Danh sách tự làm mới mỗi 2 giây."), noteStyle));

    connect(&model_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void PortsPanel::refresh()
{
    const QStringList& now = model_.usbNow();
    rows_->setItems({
        {L("Sạc"), model_.adapter()},
        {L("Thiết bị USB đang cắm"), QString::number(now.size())},
    });
    // The notice text is set on every refresh, but it is shown only when newUSB is not empty; for
    // example, two new devices are shown joined by a comma.
    const QStringList fresh = model_.newUSB();
    notice_->setText(L("Vừa phát hiện: ") + fresh.join(QStringLiteral(", ")));
    notice_->setVisible(!fresh.isEmpty());
    // With no devices the label shows a fallback sentence instead of going blank; otherwise the
    // names are joined with a middle dot.
    devices_->setText(now.isEmpty() ? L("Chưa thấy thiết bị USB ngoài.") : now.join(QStringLiteral(" · ")));
}
