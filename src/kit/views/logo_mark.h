#pragma once

#include <QWidget>

// The application logo, drawn at any size: a green rounded square with a screen and a check mark.
// It looks the same in light and dark.
class LogoMark : public QWidget {
    Q_OBJECT
public:
    explicit LogoMark(qreal size, QWidget* parent = nullptr);

    bool small() const { return size_ < 24; }
    QSize sizeHint() const override;

    static void paint(QPainter& p, qreal size);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal size_;
};
