#pragma once

#include "usedmac/step_record.h"
#include "usedmac/used_step.h"
#include "usedmac/views/step_panels.h"
#include "usedmac/views/url_opener.h"

#include <QList>
#include <QWidget>

class CapsuleButton;
class CoalescedCall;
class GreenButton;
class HealthModel;
class QLineEdit;
class TextLabel;
class UsedMacModel;

// The card of one checklist step: its header and guide, its panel, the result buttons, the note
// and the way back and on. Every control writes the model or calls it; the card refreshes in place
// and is replaced when the step changes.
class StepCard : public QWidget {
    Q_OBJECT
public:
    StepCard(const UsedMacModels& models, UsedStep step, UrlOpener open, QWidget* parent = nullptr);

    void refresh();

    UsedStep step() const { return step_; }
    // The panel placed on the card; null when the step has none.
    QWidget* panel() const { return panel_; }
    // Pass, fail and skip, in this order.
    const QList<CapsuleButton*>& resultButtons() const { return results_; }
    QLineEdit* noteField() const { return note_; }
    // The checks' notes above the field; hidden when there are none.
    TextLabel* addedNote() const { return added_; }
    GreenButton* backButton() const { return back_; }
    GreenButton* nextButton() const { return next_; }
    TextLabel* headerLine() const { return headerLine_; }
    TextLabel* titleLabel() const { return title_; }
    TextLabel* guideLabel() const { return guide_; }

private:
    void choose(StepResult result);

    const HealthModel& health_;
    UsedMacModel& um_;
    UsedStep step_;
    CoalescedCall* refreshLater_;
    TextLabel* headerLine_ = nullptr;
    TextLabel* title_ = nullptr;
    TextLabel* guide_ = nullptr;
    TextLabel* added_ = nullptr;
    QWidget* panel_ = nullptr;
    QList<CapsuleButton*> results_;
    QLineEdit* note_ = nullptr;
    GreenButton* back_ = nullptr;
    GreenButton* next_ = nullptr;
};
