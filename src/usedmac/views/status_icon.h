#pragma once

#include "kit/tone.h"

#include <QWidget>

#include <optional>

class Spinner;
class SymbolLabel;

namespace UsedMacTones {

// A step or reading without a result: a grey circle.
Tone idle();

} // namespace UsedMacTones

// The small status of a reading or a step: a tick, a triangle or an octagon for a level; without
// one, a grey circle when nothing is on its way, else a spinner.
class StatusIcon : public QWidget {
    Q_OBJECT
public:
    explicit StatusIcon(int frameWidth, QWidget* parent = nullptr);

    void setState(std::optional<Level> lv, bool pending);
    bool spinning() const;
    const QString& symbol() const;

private:
    SymbolLabel* symbol_;
    Spinner* spinner_;
};
