#pragma once

#include "health/health_report.h"

#include <QColor>
#include <QWidget>

// The small picture for sharing the machine's health score: logo and name, the overall score in a
// coloured ring, a first-person caption and an invitation line. Always drawn in the light palette;
// 520 points wide. It is only ever rendered to a file.
class ShareCard : public QWidget {
    Q_OBJECT
public:
    explicit ShareCard(const HealthReport& r, QWidget* parent = nullptr);

    static constexpr int kWidth = 520;

    // Above 79 green2, below 60 red, else orange.
    static QColor ringColor(std::int64_t score);
    // The invitation line under the caption; it names the machine a Mac only on a Mac model.
    static QString tagline(const MachineInfo& machine);

protected:
    void paintEvent(QPaintEvent*) override;
};
