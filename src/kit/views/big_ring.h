#pragma once

#include <QWidget>

class Motion;
class TextLabel;

// The large score ring: a track, a green arc from 12 o'clock clockwise to the value (0...1), and a
// big figure with a small line under it in the centre. The arc springs to a new value.
class BigRing : public QWidget {
    Q_OBJECT
public:
    BigRing(double value, qreal size, qreal line, const QString& big, const QString& small,
            QWidget* parent = nullptr);

    void setValue(double value);
    void setTexts(const QString& big, const QString& small);
    double value() const { return value_; }
    double shownValue() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double value_;
    qreal size_;
    qreal line_;
    Motion* arc_;
    TextLabel* big_;
    TextLabel* small_;
};
