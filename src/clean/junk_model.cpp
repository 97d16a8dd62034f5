#include "clean/junk_model.h"

#include "clean/clean_log.h"

JunkModel::JunkModel(const UserDefaults& defaults, QObject* parent)
    : Observable(parent), weekCleaned_(CleanLog::thisWeek(defaults, QDateTime::currentDateTime())),
      lastJunk_(CleanLog::lastJunk(defaults))
{
}

template <typename T> void JunkModel::publish(T& field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

void JunkModel::setSelectedKinds(QSet<JunkKind> kinds)
{
    publish(selectedKinds_, std::move(kinds));
}

void JunkModel::setExcludedItems(QSet<QString> items)
{
    publish(excludedItems_, std::move(items));
}

void JunkModel::setPickedDownloads(QSet<QString> items)
{
    publish(pickedDownloads_, std::move(items));
}

void JunkModel::setShowDetail(bool show)
{
    publish(showDetail_, show);
}
