#pragma once

#include <QPixmap>
#include <QWidget>

// The bottom layer of the main window: a soft base colour with three colour discs. Drawn once per
// size and theme and then painted from the cached image; it hosts the underlays of what lies on it.
class PastelBackground : public QWidget {
    Q_OBJECT
public:
    explicit PastelBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap cache_;
    QSize cacheSize_;
    bool cacheDark_ = false;
    qreal cacheScale_ = 0;
};
