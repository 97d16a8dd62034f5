#pragma once

#include <QWidget>

class QTimer;

// The small indeterminate spinner: a turning arc, animated only while it is shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int side = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer* timer_;
};
