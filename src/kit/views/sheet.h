#pragma once

#include "foundation/shown_text.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class CapsuleButton;
class QAbstractButton;
class TextLabel;

// One button of a sheet; `id` is what the sheet gives back when it is pressed.
struct SheetButton {
    enum class Role { primary, secondary, cancel };

    QString id;
    ShownText title;
    Role role = Role::secondary;
};

// A window-modal sheet over a window: a title, any content, and a row of buttons at the bottom
// right (cancel and secondary buttons as ghost capsules, the primary one filled and the default).
// Its result is the id of the button that closed it; Escape or closing the window gives the
// cancel button's id (empty when it has none); a Return or Escape held from before it opened is
// ignored (HeldKeyGuard). The sheet deletes itself after `done` ran.
//
// A sheet stands outside the window's content, which is rebuilt when the language or the look
// changes: the host of that content then sends the sheet a LanguageChange event. The sheet makes
// its title and button titles again, and the event goes on to its content, whose changeEvent
// redraws its own texts in place (the content keeps its state: a camera stays on, a list its
// scroll position). Colours are read when painting.
//
//   const ShownText title([n] { return L("Xoá vĩnh viễn %@ vừa dọn?", n); });
//   auto* sheet = new Sheet(title, new TextLabel(detail), {
//       {"cancel", ShownText([] { return L("Huỷ"); }), SheetButton::Role::cancel},
//       {"delete", ShownText([] { return L("Xoá vĩnh viễn"); }), SheetButton::Role::primary}}, window());
//   sheet->setObjectName("erase");
//   sheet->present([this](const QString& choice) { if (choice == u"delete") model_->erase(); });
class Sheet : public QDialog {
    Q_OBJECT
public:
    Sheet(ShownText title, QWidget* content, const QList<SheetButton>& buttons, QWidget* parent);

    // The sheet of this object name that stands open over the window of `over`, if any: a view
    // rebuilt under its sheet finds the one it opened instead of opening another.
    static Sheet* openOver(const QWidget* over, const QString& name);

    // Shows the sheet and returns at once; `done` runs on the main thread when it closes.
    void present(std::function<void(const QString& choice)> done);
    // The id it closed with so far (the cancel id until a button is pressed).
    const QString& choice() const { return choice_; }
    QWidget* content() const { return content_; }
    // The button with this id, for tests and for enabling it.
    QAbstractButton* button(const QString& id) const;

    // Closes as if the button with this id had been pressed.
    void finish(const QString& id);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void showTexts();

    ShownText title_;
    TextLabel* titleLabel_;
    QWidget* content_;
    QString cancelId_;
    QString choice_;
    std::function<void(const QString&)> done_;
    struct Entry {
        QString id;
        ShownText title;
        CapsuleButton* button;
        bool primary;
    };
    QList<Entry> buttons_;
    bool finished_ = false;
};
