#pragma once

#include "foundation/job.h"
#include "foundation/observable.h"
#include "security/sell_checks.h"
#include "security/sell_item.h"
#include "security/sell_rules.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The seller's preparation checklist: the latest reading of the machine's facts and the ticked
// items. Ticks come from the user and from the facts; nothing of it outlives the program. Main
// thread only.
class SellPrepModel final : public Observable {
    Q_OBJECT
public:
    // Makes one reading of the user's home; runs on a pool thread.
    using Reader = std::function<SellChecks(const QString& home)>;
    using Clock = std::function<QDateTime()>;

    explicit SellPrepModel(QObject* parent = nullptr);
    SellPrepModel(Reader reader, QString home, Clock now, QObject* parent = nullptr);

    // Absent until the first reading arrives; then replaced whole by each reading.
    const std::optional<SellChecks>& checks() const { return checks_; }
    // A reading runs.
    bool reading() const { return reading_; }
    // The raw values of the ticked items.
    const QSet<int>& done() const { return done_; }
    bool isDone(SellItem item) const { return done_.contains(rawValue(item)); }

    // Starts a reading unless one runs; when it arrives the facts tick what they show done.
    void refresh();
    // Ticks the items the current reading shows done; never unticks.
    void applyAuto();
    // What the current reading says about an item.
    std::optional<SellRules::Finding> autoFinding(SellItem item) const;
    // Ticks an unticked item, unticks a ticked one.
    void toggle(SellItem item);

private:
    bool addDoneByFacts();

    Reader reader_;
    QString home_;
    Clock now_;
    std::optional<SellChecks> checks_;
    bool reading_ = false;
    QSet<int> done_;
    Job<SellChecks> read_{this};
};
