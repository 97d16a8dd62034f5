#pragma once

#include <QColor>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class HoverRegion;
class Motion;
class Underlay;

// The gradient square behind a symbol (sidebar, tiles, cards). Inside a lifted card or a highlighted
// row it grows and tilts while that is hovered. Its drawing, shadow and tilt are painted by the
// nearest underlay host, so they are never clipped by its own frame.
class IconSquare : public QWidget {
    Q_OBJECT
public:
    IconSquare(const QString& icon, const QColor& tint, qreal size, QWidget* parent = nullptr);

    void setIcon(const QString& icon);
    void setTint(const QColor& tint);
    const QString& icon() const { return icon_; }
    qreal hoverProgress() const;
    // The grow-and-tilt now, about the square's centre; none while the desktop asks for less motion.
    QTransform hoverTransform() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void followRegion();
    void paintSquare(QPainter& p) const;

    QString icon_;
    QColor tint_;
    qreal size_;
    Motion* tilt_;
    Underlay* underlay_;
    QPointer<HoverRegion> region_;
};
