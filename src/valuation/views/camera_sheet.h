#pragma once

#include <QPointer>
#include <QWidget>

class GreenButton;
class PhotoCamera;
class QFrame;
class TextLabel;
class ValuationModel;

// The sheet that takes condition photos with the camera: the count so far, the live picture, and
// "Chụp" to take a still for the model. Its camera starts when it is shown and is stopped and
// closed when it goes, however it goes.
class CameraSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;

    // cam belongs to the sheet.
    CameraSheet(ValuationModel& vm, PhotoCamera* cam, QWidget* parent = nullptr);
    ~CameraSheet() override;

    // Every text anew, in the language of the moment; the camera stays as it is.
    void refresh();
    bool on() const { return on_; }
    GreenButton* captureButton() const { return capture_; }
    GreenButton* doneButton() const { return done_; }
    TextLabel* countLabel() const { return count_; }
    TextLabel* stateLabel() const { return state_; }

Q_SIGNALS:
    // "Xong" was pressed.
    void finished();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ValuationModel& vm_;
    PhotoCamera* cam_;
    bool on_ = false;
    bool started_ = false;
    QWidget* area_ = nullptr;
    TextLabel* count_ = nullptr;
    TextLabel* state_ = nullptr;
    GreenButton* capture_ = nullptr;
    GreenButton* done_ = nullptr;
};

// Presents the camera sheet window-modally over parent's window, unless it is open there already;
// when it goes, showCamera is set false.
void presentCameraSheet(ValuationModel& vm, QWidget* parent);
