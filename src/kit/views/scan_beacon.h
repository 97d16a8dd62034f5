#pragma once

#include <QWidget>

class QTimer;

// The round emblem of a scan in progress: a tinted disc, an arc that turns once every 1.6 s with a
// soft pulse inside it, and a symbol in the middle. It stands still while the desktop asks for
// less motion, and animates only while shown (at most 30 frames a second).
class ScanBeacon : public QWidget {
    Q_OBJECT
public:
    ScanBeacon(qreal size, const QString& icon, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool animating() const;

    // The arc's angle in degrees at a time in seconds since 1 January 2001.
    static double angleAt(double seconds);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    qreal size_;
    QString icon_;
    QTimer* frames_;
    bool wasStill_ = false;
};
