#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class HealthModel;
class CoalescedCall;
class GreenButton;
class IconSquare;
class LockModel;
class QVBoxLayout;
class TextLabel;

// The lock screen: the MDM card with its evidence, the Activation Lock card, the warranty check and
// the buyer's reminders. It draws what the lock model and the current health report say, refreshing
// in place; on appearing without a reading it starts one.
class LockView : public QWidget {
    Q_OBJECT
public:
    LockView(HealthModel& health, LockModel& lm, QWidget* parent = nullptr);

    // Reads the models and refreshes every piece now.
    void refresh();

    TextLabel* mdmHeadline() const { return mdmHeadline_; }
    TextLabel* orgLabel() const { return org_; }
    TextLabel* activationValue() const { return activationValue_; }
    TextLabel* warrantyText() const { return warranty_; }
    GreenButton* reportButton() const { return reportButton_; }
    GreenButton* serialButton() const { return serialButton_; }
    GreenButton* coverageButton() const { return coverageButton_; }
    GreenButton* recheckButton() const { return recheckButton_; }
    // The evidence rows, A to F, and their value texts.
    QList<QWidget*> evidenceRows() const;
    QList<TextLabel*> evidenceValues() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeMdmCard();
    QWidget* makeActivationCard();
    QWidget* makeWarrantyCard();
    QWidget* makeRemindersCard();
    void showReminders(const QStringList& texts);
    void copyReport();
    void copySerial();

    HealthModel& health_;
    LockModel& lm_;
    CoalescedCall* refreshLater_;

    IconSquare* mdmIcon_ = nullptr;
    GreenButton* reportButton_ = nullptr;
    TextLabel* mdmHeadline_ = nullptr;
    TextLabel* org_ = nullptr;
    TextLabel* explain_ = nullptr;
    QWidget* evidence_ = nullptr;
    QVBoxLayout* evidenceRows_ = nullptr;

    IconSquare* activationIcon_ = nullptr;
    TextLabel* activationValue_ = nullptr;
    TextLabel* activationExplain_ = nullptr;

    TextLabel* warranty_ = nullptr;
    TextLabel* serial_ = nullptr;
    GreenButton* serialButton_ = nullptr;
    GreenButton* coverageButton_ = nullptr;
    QWidget* reminders_ = nullptr;
    QStringList reminderTexts_;
    GreenButton* recheckButton_ = nullptr;
};
