#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;

// One button of a sheet; `id` is what the sheet gives back when it is pressed.
struct SheetButton {
    enum class Role { primary, secondary, cancel };

    QString id;
    QString title;
    Role role = Role::secondary;
};

// A window-modal sheet over a window: a title, any content, and a row of buttons at the bottom
// right (cancel and secondary buttons as ghost capsules, the primary one filled and the default).
// Its result is the id of the button that closed it; Escape or closing the window gives the
// cancel button's id (empty when it has none); a Return or Escape held from before it opened is
// ignored (HeldKeyGuard). The sheet deletes itself after `done` ran.
//
//   auto* sheet = new Sheet(title, new TextLabel(detail), {
//       {"cancel", cancelText, SheetButton::Role::cancel},
//       {"delete", deleteText, SheetButton::Role::primary}}, window());
//   sheet->present([this](const QString& choice) { if (choice == u"delete") model_->erase(); });
class Sheet : public QDialog {
    Q_OBJECT
public:
    Sheet(const QString& title, QWidget* content, const QList<SheetButton>& buttons, QWidget* parent);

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
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    QWidget* content_;
    QString cancelId_;
    QString choice_;
    std::function<void(const QString&)> done_;
    struct Entry {
        QString id;
        QAbstractButton* button;
        bool primary;
    };
    QList<Entry> buttons_;
    bool finished_ = false;
};
