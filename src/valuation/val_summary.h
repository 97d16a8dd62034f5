#pragma once

#include "health/health_report.h"
#include "security/lock_status.h"
#include "usedmac/auto_rules.h"
#include "usedmac/step_record.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The five condition questions of the valuation request, in the wizard's order.
enum class ValQuestion { look, screen, acc, repaired, warranty };

// The wizard's fixed texts, translated on every read.
namespace ValOpt {

const QList<ValQuestion>& questions();
QString title(ValQuestion q);        // as the wizard asks it
QString summaryTitle(ValQuestion q); // as the summary and the sheet name it
QStringList options(ValQuestion q);
QStringList warranty();
// What to photograph, in the order the photo page ticks them off.
QStringList photoHints();
// The wizard's four page titles.
QStringList steps();

} // namespace ValOpt

// The user's answers: an index per question (-1 unanswered) and the two notes.
struct ValAnswers {
    int look = -1;
    int screen = -1;
    int acc = -1;
    int repaired = -1; // 1: repaired
    int warranty = -1;
    QString repairNote;
    QString otherNote;

    int answer(ValQuestion q) const;
    void setAnswer(ValQuestion q, int index);
    // Every question answered.
    bool done() const;
    bool operator==(const ValAnswers&) const = default;
};

// What the request says about the machine, built fresh from the readings and the answers.
struct ValSummary {
    QString model;
    QString generation;
    QString chip;
    QString ram;
    QString ssd;
    QString macOS;
    QString serialMasked;
    bool serialHidden = false; // a serial was read and serialMasked hides part of it
    QString battery;
    std::optional<bool> batteryPresent; // absent while the machine is unread
    std::optional<std::int64_t> batteryPct;
    std::optional<std::int64_t> cycles;
    std::optional<QString> batteryLine;
    std::optional<QString> batteryAlert;
    QString ssdHealth;
    QString lock;
    bool lockRead = false; // a lock reading has finished
    QString mdm;
    QList<QPair<QString, QString>> condition;
    QStringList conditionShort;
    QList<QPair<QString, StepResult>> usedCheck;
    QStringList notes;
    int photoCount = 0;
    QDateTime date;

    // report: the health report, absent while the first scan runs (the launch placeholder's facts are
    // no reading: every fact of the machine is then unknown); lock: the latest reading, absent while
    // none has finished; records: the inspection's.
    static ValSummary make(const std::optional<HealthReport>& report, const std::optional<LockStatus>& lock,
                           const StepRecords& records, const ValAnswers& answers, const QString& generation,
                           int photoCount, const QDateTime& now);

    // "model · chip · RAM … · SSD …", leaving out empty parts.
    QString configLine() const;
    // The chat message for the shop.
    QString message() const;
    // The lock as the sheet sends it: the dash while the reading runs (the wizard says it is reading).
    QString sentLock() const;
};

// The inspection's steps that passed or failed, and those that failed, in step order.
struct UsedCheckBox {
    QList<UsedStep> done;
    QList<UsedStep> failed;
    int passed() const { return int(done.size() - failed.size()); }
    static UsedCheckBox read(const StepRecords& records);
};

// The note as the summary takes it: spaces and tabs trimmed at both ends, line breaks kept.
QString trimSpaces(const QString& text);
