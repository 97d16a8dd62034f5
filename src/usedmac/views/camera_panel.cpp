/*
 * Drives the camera step's panel from the model: a toggle button, a box that holds a live preview
 * only while the model reports the camera on, and a status line. Clicks go to the hands-on tests
 * and the model. Model changes come back through one coalesced refresh. refresh() rebuilds what is
 * visible from camOn() and camState() alone, so it can run any number of times.
 */
#include "usedmac/views/camera_panel.h"

#include "foundation/lang.h"
#include "kit/coalesced_call.h"
#include "kit/views/camera_preview.h"
#include "kit/views/green_button.h"
#include "kit/views/text_label.h"
#include "usedmac/hands_on_tests.h"
#include "usedmac/used_mac_model.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewWidth = 420;
constexpr int kPreviewHeight = 240;

} // namespace

CameraPanel::CameraPanel(UsedMacModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    button_ = new GreenButton(L("Bật camera"), false);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Turning off updates the model itself and redraws at once. Turning on leaves camOn
        // untouched here, so the preview appears only once the model reports it and the coalesced
        // refresh runs.
        if (model_.camOn()) {
            model_.handsOn().stopCamera();
            model_.setCamOn(false);
            refresh(); // the picture goes at once
        } else {
            model_.handsOn().startCamera();
        }
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
    row->addStretch(1);
    column->addLayout(row);

    // Up to 420 wide and stretching below that, always 240 high.
    previewBox_ = new QWidget;
    previewBox_->setMaximumWidth(kPreviewWidth);
    previewBox_->setFixedHeight(kPreviewHeight);
    previewBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* previewLayout = new QVBoxLayout(previewBox_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(previewBox_);

    TextStyle statusStyle;
    statusStyle.size = 12;
    statusStyle.tone = Tone::mutedText();
    statusStyle.wrap = true;
    status_ = new TextLabel(QString(), statusStyle);
    column->addWidget(status_);

    // Many model changes in a row trigger a single refresh through the coalesced call.
    connect(&model_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    // Runs once at construction so the button text, preview and status match the model before its
    // first change.
    refresh();
}

void CameraPanel::refresh()
{
    const bool on = model_.camOn();
    button_->setTitle(on ? L("Tắt camera") : L("Bật camera"));
    // A preview is created once for each on period and deleted when the camera goes off, so each
    // time the camera comes on it takes the session fresh.
    if (on && !preview_) {
        preview_ = new CameraPreview(model_.handsOn().camera().session());
        previewBox_->layout()->addWidget(preview_);
    } else if (!on && preview_) {
        delete preview_;
        preview_ = nullptr;
    }
    previewBox_->setVisible(on);
    status_->setText(model_.camState());
    // An empty camState hides the line so it takes no space.
    status_->setVisible(!model_.camState().isEmpty());
}
