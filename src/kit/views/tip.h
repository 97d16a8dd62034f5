#pragma once

#include "kit/views/glass.h"

class QHBoxLayout;
class TextLabel;

// An advice card: a dark icon tile, a title with its text, and the caller's buttons at the end.
class Tip : public GlassFrame {
    Q_OBJECT
public:
    Tip(const QString& icon, const QString& title, const QString& text, QWidget* parent = nullptr);

    void addButton(QWidget* button);
    QHBoxLayout* buttons() const { return buttons_; }
    void setTexts(const QString& title, const QString& text);

    TextLabel* titleLabel() const { return title_; }
    TextLabel* textLabel() const { return text_; }

private:
    TextLabel* title_;
    TextLabel* text_;
    QHBoxLayout* buttons_;
};

// The dark rounded tile with a white symbol at the start of a tip.
class TipIcon : public QWidget {
    Q_OBJECT
public:
    explicit TipIcon(const QString& icon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString icon_;
};
