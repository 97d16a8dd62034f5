#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Motion;
class QWidget;
class Underlay;

// The shared answers to the mouse pointer: a card lifts, a row gets a grey highlight, a green
// button glows, and an icon square inside a lifted card or highlighted row grows and tilts. They
// attach to an existing widget (as a child object) and keep their state across refreshes of the
// widget's content; they are the only source of hover feedback in the program.
class HoverEffect : public QObject {
    Q_OBJECT
public:
    const QString& id() const { return id_; }
    bool hovered() const { return hovered_; }
    // 0 at rest, 1 hovered, in between while animating.
    double progress() const;
    QWidget* target() const;

    // Sets the flag as the pointer would (the gallery shows hovered states with it); `animated`
    // false jumps to the end.
    void setHovered(bool hovered, bool animated = true);

Q_SIGNALS:
    void hoveredChanged(bool hovered);

protected:
    HoverEffect(QWidget* target, const QString& id, bool pointer, Motion* motion);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void repaint() = 0;

    Motion* motion_;

private:
    QString id_;
    bool pointer_;
    bool hovered_ = false;
};

// A hover effect that passes its flag down to everything inside its widget (lift and row).
class HoverRegion : public HoverEffect {
    Q_OBJECT
public:
    // The nearest lifted card or highlighted row around `widget` (itself included); null if none.
    static HoverRegion* of(const QWidget* widget);

protected:
    using HoverEffect::HoverEffect;
};

// Cards and tiles: a green tint and hairline over the content and a soft shadow.
class HoverLift : public HoverRegion {
    Q_OBJECT
public:
    HoverLift(QWidget* target, const QString& id, qreal radius, bool pointer);
    ~HoverLift() override;
    qreal radius() const { return radius_; }

private:
    void repaint() override;

    qreal radius_;
    // Children of the target that paint from this effect: they go with it.
    QPointer<QWidget> overlay_;
    QPointer<Underlay> shadow_;
};

// List rows: a grey rounded highlight behind the content.
class HoverRow : public HoverRegion {
    Q_OBJECT
public:
    HoverRow(QWidget* target, const QString& id, qreal radius, bool pointer);

private:
    void repaint() override;

    qreal radius_;
};

// Green buttons: a green glow around the button; always shows the pointing hand.
class HoverGlow : public HoverEffect {
    Q_OBJECT
public:
    // radius < 0: a capsule (half the height).
    HoverGlow(QWidget* target, const QString& id, bool strong, qreal radius = -1);
    ~HoverGlow() override;

private:
    void repaint() override;

    bool strong_;
    qreal radius_;
    QPointer<Underlay> glow_; // a child of the target that paints from this effect: it goes with it
};

// Attaching, as views apply them.
HoverLift* hoverLift(QWidget* target, const QString& id, qreal radius, bool pointer);
HoverRow* hoverRow(QWidget* target, const QString& id, qreal radius, bool pointer);
HoverGlow* hoverGlow(QWidget* target, const QString& id, bool strong);

namespace Hover {
// The flag a lifted card or highlighted row passes to `widget`: false outside any.
bool isHovered(const QWidget* widget);
} // namespace Hover
