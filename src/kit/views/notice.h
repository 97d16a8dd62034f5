#pragma once

#include "kit/theme.h"

#include <QWidget>

class QHBoxLayout;
class TextLabel;

// A full-width banner in a severity's colours; its text wraps and is never cut. Buttons added sit
// after the text.
class Notice : public QWidget {
    Q_OBJECT
public:
    Notice(const QString& text, Level lv, QWidget* parent = nullptr);

    void setText(const QString& text);
    void addButton(QWidget* button);
    void setLevel(Level lv);
    Level level() const { return lv_; }
    TextLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TextLabel* label_;
    QHBoxLayout* row_;
    Level lv_;
};
