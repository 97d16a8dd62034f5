#pragma once

#include "ui/theme.h"

#include <QWidget>

// A one-line capsule in a severity's colours; cut with an ellipsis when it has too little room.
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, Level lv, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setLevel(Level lv);
    const QString& text() const { return text_; }
    Level level() const { return lv_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    Level lv_;
};
