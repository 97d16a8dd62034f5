#pragma once

#include "health/health_report.h"
#include "security/lock_status.h"
#include "security/security_status.h"
#include "usedmac/auto_rules.h"

#include <QWidget>

#include <optional>

class TextLabel;

// The printed inspection sheet: the machine, its battery, lock and security readings, the totals
// and the fifteen steps with their notes, always in the light palette. One page exactly 595 points
// wide and as tall as its content; only ever rendered into a PDF.
class UsedMacSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 595;

    struct Content {
        HealthReport r;
        StepRecords records;
        bool fullSerial = false;
        std::optional<LockStatus> lock;
        std::optional<SecurityStatus> security;
        std::optional<QString> perf; // the latest performance tests, when any ran
        QDateTime printedAt;
    };

    explicit UsedMacSheet(const Content& content, QWidget* parent = nullptr);

    // One total: the figure in its level's colour over its label.
    static QWidget* tile(const QString& value, const QString& label, Level lv);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
