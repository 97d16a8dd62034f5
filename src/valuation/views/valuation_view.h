#pragma once

#include "valuation/views/send_hub_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ChoiceRow;
class CoalescedCall;
class GreenButton;
class HealthModel;
class LockModel;
class Navigation;
class PhotoDrop;
class Pill;
class QHBoxLayout;
class QVBoxLayout;
class QAbstractButton;
class Rows;
class SnapField;
class StepChip;
class TextLabel;
class UsedMacModel;
class ValuationModel;

// The valuation wizard: page chips, the current page in a card and the navigation bar. Page 0 shows
// what was read, page 1 asks the condition, page 2 collects photos, page 3 prepares the request
// folder and then hands it to the send hub. It draws what the models say and refreshes in place;
// a page is built anew only when the wizard moves to another page.
class ValuationView : public QWidget {
    Q_OBJECT
public:
    // What the screen does outside itself; tests hand in their own.
    struct Env {
        SendHubEnv hub;
        // "Nhắn Zalo Quenmart": opens the shop's chat.
        std::function<void()> openChat;
        // Whether the machine has a camera.
        std::function<bool()> hasCamera;
        std::function<void(ValuationModel& vm, QWidget* parent)> pickFiles;
        // Presents the camera sheet over the window; it sets showCamera false when it goes.
        std::function<void(ValuationModel& vm, QWidget* parent)> presentCamera;

        static Env program();
    };

    ValuationView(const HealthModel& health, Navigation& nav, const UsedMacModel& used, ValuationModel& vm,
                  LockModel& lm, Env env = Env::program(), QWidget* parent = nullptr);

    // Reads the models and refreshes every piece now.
    void refresh();

    QList<StepChip*> chips() const { return chips_; }
    GreenButton* backButton() const { return back_; }
    GreenButton* nextButton() const { return next_; }
    QWidget* navigationBar() const { return navBar_; }
    TextLabel* msgLabel() const { return msg_; }
    // The page now built: 0 to 2, 3 ready, 4 sent.
    int builtPage() const { return builtPage_; }
    QWidget* page() const { return page_; }
    QList<ChoiceRow*> choiceRows() const { return choices_; }
    SnapField* repairField() const { return repairField_; }
    SnapField* otherField() const { return otherField_; }
    QWidget* inspectionBox() const { return box_; }
    TextLabel* photoTitle() const { return photoTitle_; }
    GreenButton* pickButton() const { return pick_; }
    GreenButton* cameraButton() const { return camera_; }
    QList<Pill*> hintPills() const { return hints_; }
    PhotoDrop* dropZone() const { return drop_; }
    TextLabel* messagePreview() const { return preview_; }
    GreenButton* sendButton() const { return send_; }
    GreenButton* chatButton() const { return chat_; }
    SendHubView* hub() const { return hub_; }
    QAbstractButton* newRequestButton() const { return newRequest_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeChips();
    QWidget* makeNavigationBar();
    QWidget* infoStep();
    QWidget* conditionStep();
    QWidget* photoStep();
    QWidget* sendStep();
    void refreshPage();
    void refreshInspectionBox();
    void followCamera();

    const HealthModel& health_;
    Navigation& nav_;
    const UsedMacModel& used_;
    ValuationModel& vm_;
    LockModel& lm_;
    Env env_;
    CoalescedCall* refreshLater_;
    bool cameraShown_ = false;

    QList<StepChip*> chips_;
    QVBoxLayout* cardColumn_ = nullptr;
    QWidget* navBar_ = nullptr;
    TextLabel* msg_ = nullptr;
    GreenButton* back_ = nullptr;
    GreenButton* next_ = nullptr;

    int builtPage_ = -1;
    QPointer<QWidget> page_;
    Rows* rows_ = nullptr;
    TextLabel* infoNote_ = nullptr;
    QList<ChoiceRow*> choices_;
    SnapField* repairField_ = nullptr;
    SnapField* otherField_ = nullptr;
    QWidget* box_ = nullptr;
    QHBoxLayout* boxRow_ = nullptr;
    QString boxShown_;
    TextLabel* photoTitle_ = nullptr;
    GreenButton* pick_ = nullptr;
    GreenButton* camera_ = nullptr;
    QList<Pill*> hints_;
    PhotoDrop* drop_ = nullptr;
    TextLabel* preview_ = nullptr;
    GreenButton* send_ = nullptr;
    GreenButton* chat_ = nullptr;
    SendHubView* hub_ = nullptr;
    QAbstractButton* newRequest_ = nullptr;
};
