#pragma once

#include "kit/tone.h"

#include <QWidget>

// A symbol image at a size, in a tone; the frame may be wider than the symbol (centred in it).
class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(const QString& name, qreal size, const Tone& tone, QWidget* parent = nullptr);

    void setSymbol(const QString& name);
    void setTone(const Tone& tone);
    void setFrameWidth(int width); // 0: as wide as the symbol
    const QString& symbol() const { return name_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString name_;
    qreal size_;
    Tone tone_;
    int frameWidth_ = 0;
};
