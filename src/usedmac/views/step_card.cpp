/*
 * Builds the card for one checklist step from the used-Mac and health models. The constructor lays
 * out a header and guide, the step's panel in a scrolling card, the checks' added text, a note
 * field, three result capsules, and back and next buttons; each control writes to um_ or calls it.
 * A change from either model requests refresh through refreshLater_. refresh reloads the title and
 * guide for the current machine, recolours the capsules to mark the chosen result, and brings the
 * added text and the note in line with the model.
 */
#include "usedmac/views/step_card.h"

#include "foundation/lang.h"
#include "health/health_model.h"
#include "kit/coalesced_call.h"
#include "kit/views/capsule_button.h"
#include "kit/views/card.h"
#include "kit/views/green_button.h"
#include "kit/views/icon_square.h"
#include "kit/views/kit_text.h"
#include "kit/views/scroller.h"
#include "kit/views/text_label.h"
#include "shell/screen.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/step_panels.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

namespace {

// This sets the order of the capsules; refresh pairs results_[i] with kResults[i], so the two must
// stay in the same order.
constexpr StepResult kResults[] = {StepResult::pass, StepResult::fail, StepResult::skip};

CapsuleStyle resultStyle()
{
    CapsuleStyle s;
    s.fontSize = 13;
    s.padX = 16;
    s.padY = 8;
    s.border = Tone::pair(QColor::fromRgbF(0, 0, 0, 0.07f), QColor::fromRgbF(1, 1, 1, 0.133f));
    return s;
}

// The capsule's fill and title colour: the result's own colour when chosen, else a light capsule
// with the result's colour as text.
std::pair<Tone, Tone> resultColors(StepResult result, bool selected)
{
    // A chosen pass fills green and a chosen fail red, both with white text; any other result,
    // skip included, falls to the grey default.
    if (selected) {
        switch (result) {
        case StepResult::pass:
            return {Theme::green(), Qt::white};
        case StepResult::fail:
            return {Theme::red(), Qt::white};
        default:
            return {Tone::grey(0.45, 0.602), Qt::white};
        }
    }
    // Unchosen capsules share one fill and differ only in text colour; fail gives Tone::pair a
    // lighter red as its second colour.
    const Tone fill =
        Tone::pair(QColor::fromRgbF(1, 1, 1, 0.85f), QColor::fromRgbF(0.2f, 0.185f, 0.17f, 0.92f));
    switch (result) {
    case StepResult::pass:
        return {fill, Theme::green()};
    case StepResult::fail:
        return {fill, Tone::pair(Theme::red(), QColor(255, 122, 115))};
    default:
        return {fill, Tone::secondaryText()};
    }
}

QString noteStyle()
{
    const Theme t = Theme::current();
    const QColor fill = t.dark ? QColor::fromRgbF(1, 1, 1, 0.06f) : QColor::fromRgbF(1, 1, 1, 0.85f);
    const QColor border = t.dark ? QColor::fromRgbF(1, 1, 1, 0.18f) : QColor::fromRgbF(0, 0, 0, 0.14f);
    // Colours are written as #AARRGGBB so their alpha carries into the style sheet.
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px;"
                          " padding: 4px 7px; }")
        .arg(fill.name(QColor::HexArgb), t.primaryText().name(QColor::HexArgb), border.name(QColor::HexArgb));
}

} // namespace

StepCard::StepCard(const UsedMacModels& models, UsedStep step, UrlOpener open, QWidget* parent)
    : QWidget(parent), health_(models.health), um_(models.um), step_(step),
      refreshLater_(new CoalescedCall([this] { refresh(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconSquare(UsedSteps::icon(step), Screens::tint(Screen::usedmac), 38), 0,
                      Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The step number counts from 1 because rawValue(step) + 1 is used, so the first step shows 1
    // over kUsedStepCount.
    headerLine_ = new TextLabel(
        L("%@/%@ · %@ checklist Dovrek", rawValue(step) + 1, kUsedStepCount, UsedSteps::dovrek(step)), 12,
        QFont::Medium, Tone::secondaryText());
    titles->addWidget(headerLine_);
    TextStyle titleStyle{24, QFont::Bold, Tone::primaryText(), -0.5};
    titleStyle.wrap = true;
    title_ = new TextLabel(QString(), titleStyle);
    titles->addWidget(title_);
    header->addLayout(titles, 1);
    column->addLayout(header);

    TextStyle guideStyle{13, QFont::Normal, Tone::primaryText().faded(0.85)};
    guideStyle.wrap = true;
    guide_ = new TextLabel(QString(), guideStyle);
    column->addWidget(guide_);

    // The panel takes the height that is left and scrolls inside its card when it needs more.
    auto* card = new Card(16);
    // stepPanel can return null for a step without a panel; a stretch then fills the card instead.
    panel_ = stepPanel(step, PanelContext{models, std::move(open)});
    if (panel_)
        card->addFilling(new Scroller(4, panel_));
    else
        card->content()->addStretch(1);
    column->addWidget(card, 1);

    // What the checks noted, in the language of the moment; the field holds the user's words only.
    TextStyle addedStyle{12, QFont::Normal, Tone::secondaryText()};
    addedStyle.wrap = true;
    added_ = new TextLabel(QString(), addedStyle);
    column->addWidget(added_);

    // The note has a line of its own, so the buttons keep their titles on a narrow card.
    note_ = new QLineEdit;
    note_->setFont(KitText::font(12.5));
    note_->setPlaceholderText(L("Ghi chú (tuỳ chọn)"));
    note_->setStyleSheet(noteStyle());
    // The field opens with the stored note and the cursor at 0, so a long note shows its
    // beginning.
    note_->setText(um_.note(step));
    note_->setCursorPosition(0);
    // textEdited fires only on user edits, not on setText, so refresh writing the note back does
    // not loop into setNote.
    connect(note_, &QLineEdit::textEdited, this, [this](const QString& text) { um_.setNote(step_, text); });
    column->addWidget(note_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    for (StepResult result : kResults) {
        auto* b = new CapsuleButton(label(result), resultStyle());
        // result is captured by value, so each capsule keeps its own result.
        connect(b, &QAbstractButton::clicked, this, [this, result] { choose(result); });
        actions->addWidget(b, 0, Qt::AlignVCenter);
        results_.append(b);
    }
    actions->addStretch(1);
    back_ = new GreenButton(L("← Lùi"), true);
    // Back is disabled on the info step, since there is no step before it.
    back_->setEnabled(step != UsedStep::info);
    connect(back_, &QAbstractButton::clicked, this, [this] { um_.back(); });
    actions->addWidget(back_, 0, Qt::AlignVCenter);
    // On the body step the next button carries a different title from the other steps.
    next_ = new GreenButton(step == UsedStep::body ? L("Tổng kết →") : L("Tiếp →"), false);
    connect(next_, &QAbstractButton::clicked, this, [this] { um_.next(); });
    actions->addWidget(next_, 0, Qt::AlignVCenter);
    column->addLayout(actions);

    connect(&um_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    connect(&health_, &Observable::changed, refreshLater_, &CoalescedCall::request);
    refresh();
}

void StepCard::choose(StepResult result)
{
    // The button replaces any result and keeps the notes.
    um_.setResult(step_, result);
}

void StepCard::refresh()
{
    const MachineInfo& machine = health_.report().machine;
    title_->setText(UsedSteps::title(step_, machine));
    guide_->setText(UsedSteps::guide(step_, machine));
    const StepResult current = um_.rec(step_).result;
    // The loop stops at the shorter of the two lists, so a size mismatch cannot index past either
    // one.
    for (size_t i = 0; i < std::size(kResults) && i < size_t(results_.size()); ++i) {
        const auto [fill, text] = resultColors(kResults[i], kResults[i] == current);
        results_[qsizetype(i)]->setColors(fill, text);
    }
    const QString added = um_.rec(step_).addedText();
    added_->setText(added);
    // The added text is hidden while it is empty.
    added_->setVisible(!added.isEmpty());
    const QString note = um_.note(step_);
    // The field is written only when its text differs, so a refresh caused by the user's own
    // typing leaves their cursor where it is.
    if (note_->text() != note) {
        note_->setText(note);
        note_->setCursorPosition(0);
    }
}
