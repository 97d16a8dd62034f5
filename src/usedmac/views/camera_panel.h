#pragma once

#include <QWidget>

class CameraPreview;
class CoalescedCall;
class GreenButton;
class TextLabel;
class UsedMacModel;

// The camera step's panel: the button that turns the camera on and off, the live picture while it
// runs (at most 420 × 240) and the test's status line.
class CameraPanel : public QWidget {
    Q_OBJECT
public:
    CameraPanel(UsedMacModel& model, QWidget* parent = nullptr);

    void refresh();

    GreenButton* button() const { return button_; }
    // The live picture; null while the camera is off.
    CameraPreview* preview() const { return preview_; }
    TextLabel* status() const { return status_; }

private:
    UsedMacModel& model_;
    CoalescedCall* refreshLater_;
    GreenButton* button_;
    QWidget* previewBox_;
    CameraPreview* preview_ = nullptr;
    TextLabel* status_;
};
