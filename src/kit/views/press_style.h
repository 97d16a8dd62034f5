#pragma once

#include <QAbstractButton>

class Motion;

// The press feedback of every custom button: while pressed the button shrinks to 97 % about its
// centre and springs back when released; nothing else about it changes.
class PressStyle : public QObject {
    Q_OBJECT
public:
    static PressStyle* attach(QAbstractButton* button);
    static PressStyle* of(const QAbstractButton* button);

    double scale() const;

private:
    explicit PressStyle(QAbstractButton* button);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void follow();
    void apply();

    QAbstractButton* button_;
    Motion* motion_;
};

// A button that paints nothing itself: its label is the widgets laid out inside it, and it has the
// press feedback. The base of tiles, rows and other composite buttons.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override {}
};
