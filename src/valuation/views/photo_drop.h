#pragma once

#include "valuation/val_photo.h"

#include <QList>
#include <QUuid>
#include <QWidget>

class AdaptiveGrid;
class QAbstractButton;
class QVBoxLayout;
class ValuationModel;

// The photo page's drop area: a dashed frame that takes dropped files (each one to the model on its
// own), showing a hint while empty and the photos as tiles otherwise.
class PhotoDrop : public QWidget {
    Q_OBJECT
public:
    explicit PhotoDrop(ValuationModel& vm, QWidget* parent = nullptr);
    // Shows the model's photos; tiles are rebuilt only when the list changed.
    void refresh();
    QList<QWidget*> tiles() const { return tiles_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ValuationModel& vm_;
    QWidget* empty_;
    QWidget* gridHost_;
    AdaptiveGrid* grid_;
    QList<QWidget*> tiles_;
    QList<QUuid> shown_;
};

// One photo, cropped to its tile, with a button that takes it out of the request.
class PhotoTile : public QWidget {
    Q_OBJECT
public:
    PhotoTile(const ValPhoto& photo, const std::function<void()>& remove, QWidget* parent = nullptr);
    QAbstractButton* removeButton() const { return remove_; }
    QSize sizeHint() const override { return {150, 112}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage thumb_;
    QAbstractButton* remove_;
};

// The open panel for photos: several files, then the model's intake.
void pickPhotoFiles(ValuationModel& vm, QWidget* parent);

// Fills `box` with `image`, keeping its proportions, centred and cropped, in a rounded frame.
void paintCropped(QPainter& p, const QImage& image, const QRectF& box, qreal radius);
