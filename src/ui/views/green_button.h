#pragma once

#include <QAbstractButton>

class Underlay;

// The program's standard capsule button: filled green with white text, or "ghost" (a light capsule
// with green text). It never shrinks or cuts its title, shrinks a little while pressed and glows
// under the pointer. clicked() is its action.
class GreenButton : public QAbstractButton {
    Q_OBJECT
public:
    GreenButton(const QString& title, bool ghost, QWidget* parent = nullptr);

    bool ghost() const { return ghost_; }
    // The title is kept apart from QAbstractButton's text, which would turn "&" into a shortcut.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool ghost_;
    QString title_;
    Underlay* shadow_;
};
