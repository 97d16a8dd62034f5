#pragma once

#include "kit/views/press_style.h"

#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class TextLabel;

// One capsule option of a ChoiceRow: green and semibold when selected, light and outlined otherwise.
class OptionButton : public PlainButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    TextLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* label_;
    bool selected_ = false;
};

// A question with mutually exclusive answers: the label in a 180-point column, then one capsule per
// option. Pressing an option chooses it; an answer can be changed but never cleared.
class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 180;

    ChoiceRow(const QString& label, const QStringList& opts, const std::function<void(int)>& choose,
              QWidget* parent = nullptr);
    // -1: nothing chosen.
    void setSelected(int sel);
    int selected() const { return sel_; }
    const QList<OptionButton*>& options() const { return options_; }

private:
    QList<OptionButton*> options_;
    int sel_ = -1;
};

// The label column of a ChoiceRow, for rows built alike.
TextLabel* choiceLabel(const QString& text);

// A one-line text field bound to a model's text: every edit is handed to `write`; `setText`
// from the model leaves the cursor alone while the text is the same.
class SnapField : public QLineEdit {
    Q_OBJECT
public:
    SnapField(const QString& placeholder, const std::function<void(const QString&)>& write,
              QWidget* parent = nullptr);
    void showText(const QString& text);
};

// A page chip of the wizard: the number (or a tick when done) in a circle and the page title.
class StepChip : public PlainButton {
    Q_OBJECT
public:
    StepChip(int index, const QString& title, QWidget* parent = nullptr);
    void setState(bool done, bool current);
    TextLabel* title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    TextLabel* number_;
    TextLabel* title_;
    bool done_ = false;
    bool current_ = false;
};
