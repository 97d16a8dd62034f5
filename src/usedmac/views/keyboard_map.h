#pragma once

#include "health/machine_info.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

// The on-screen keyboard: every key of the map lit green when seen, red when dead, outlined when
// selected, and the letter and digit keys still missing in orange once the first key arrived. It
// keeps its proportions and scales down to the width it is offered, never cutting a key. A click
// on a key calls onTap with its code.
class KeyboardMap : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardMap(QWidget* parent = nullptr);

    void setState(const QSet<quint16>& seen, const QSet<quint16>& dead, std::optional<quint16> sel);
    // The machine whose keys the labels name.
    void setMachine(const MachineInfo& machine);
    // The label drawn on the key with this code; empty when not on the map.
    QString labelOf(quint16 code) const;
    // The font a label is drawn in on a cap this wide (at scale 1): smaller for a label that would
    // not fit otherwise.
    static QFont labelFont(const QString& label, qreal capWidth);
    std::function<void(quint16)> onTap;

    // The map's size at scale 1.
    static QSizeF naturalSize();
    // The scale it is drawn at in its current width.
    qreal scale() const;
    // Where the key with this code is drawn, in widget coordinates; empty when not on the map.
    QRectF keyRect(quint16 code) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSet<quint16> seen_;
    QSet<quint16> dead_;
    std::optional<quint16> sel_;
    MachineInfo machine_;
};
