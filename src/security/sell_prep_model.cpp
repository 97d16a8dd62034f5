/*
 * Keeps the seller's checklist. refresh reads SellChecks on a pool thread; on arrival it stores
 * them and ticks every item SellRules::doneByFacts reports, then signals changed. Ticks live in a
 * set of raw values, and only toggle removes from it.
 */
#include "security/sell_prep_model.h"

#include "security/sell_reader.h"

#include <QDir>

SellPrepModel::SellPrepModel(QObject* parent)
    : SellPrepModel([](const QString& home) { return SellReader::read(home); }, QDir::homePath(),
                    [] { return QDateTime::currentDateTime(); }, parent)
{
}

SellPrepModel::SellPrepModel(Reader reader, QString home, Clock now, QObject* parent)
    : Observable(parent), reader_(std::move(reader)), home_(std::move(home)), now_(std::move(now))
{
}

void SellPrepModel::refresh()
{
    if (reading_)
        return;
    reading_ = true;
    Q_EMIT changed();
    read_.start([reader = reader_, home = home_](JobControl&) { return reader(home); },
                [this](const SellChecks& checks) {
                    checks_ = checks;
                    reading_ = false;
                    // Ticks are added before changed is emitted, so observers see the end of the
                    // reading and the new ticks together.
                    addDoneByFacts();
                    Q_EMIT changed();
                });
}

void SellPrepModel::applyAuto()
{
    if (addDoneByFacts())
        Q_EMIT changed();
}

bool SellPrepModel::addDoneByFacts()
{
    if (!checks_)
        return false;
    const qsizetype before = done_.size();
    for (const SellItem item : SellRules::doneByFacts(*checks_, now_()))
        done_.insert(rawValue(item));
    // Inserting an item that is already ticked leaves the size alone, so the return is true only
    // when something new was ticked.
    return done_.size() != before;
}

std::optional<SellRules::Finding> SellPrepModel::autoFinding(SellItem item) const
{
    return SellRules::finding(item, checks_, now_());
}

void SellPrepModel::toggle(SellItem item)
{
    const int raw = rawValue(item);
    if (!done_.remove(raw))
        done_.insert(raw);
    Q_EMIT changed();
}
