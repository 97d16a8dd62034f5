#pragma once

#include "clean/cleaner.h"
#include "clean/junk_category.h"
#include "clean/scan_progress.h"
#include "foundation/observable.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>

class UserDefaults;

// The stages of the guided care flow, in order.
enum class CareStage { idle, scanning, results, done };

// The junk scan, the clean and the guided care flow as the cleaning screens, the dashboard and the
// toolbar show them. Publishes only these. Main thread only.
class JunkModel final : public Observable {
    Q_OBJECT
public:
    // The week's cleaned bytes and the last scan's junk start from the clean log in defaults.
    explicit JunkModel(const UserDefaults& defaults, QObject* parent = nullptr);

    const QList<JunkCategory>& junk() const { return junk_; }
    bool scanning() const { return scanning_; }
    const std::optional<QDateTime>& junkScannedAt() const { return junkScannedAt_; }
    const QSet<JunkKind>& selectedKinds() const { return selectedKinds_; }
    void setSelectedKinds(QSet<JunkKind> kinds);
    const QSet<QString>& excludedItems() const { return excludedItems_; }
    void setExcludedItems(QSet<QString> items);
    const QSet<QString>& pickedDownloads() const { return pickedDownloads_; }
    void setPickedDownloads(QSet<QString> items);
    const QString& purgeMsg() const { return purgeMsg_; }
    const std::optional<std::int64_t>& freeAfterPurge() const { return freeAfterPurge_; }
    bool cleaning() const { return cleaning_; }
    const QString& lastMessage() const { return lastMessage_; }
    std::int64_t weekCleaned() const { return weekCleaned_; }
    std::int64_t lastJunk() const { return lastJunk_; }
    bool showDetail() const { return showDetail_; }
    void setShowDetail(bool show);
    CareStage careStage() const { return careStage_; }
    const std::array<bool, 5>& careDone() const { return careDone_; }
    const std::optional<CleanResult>& lastClean() const { return lastClean_; }
    const ScanProgress& junkProgress() const { return junkProgress_; }
    const QUuid& junkToken() const { return junkToken_; }

private:
    template <typename T> void publish(T& field, T value);

    QList<JunkCategory> junk_;
    bool scanning_ = false;
    std::optional<QDateTime> junkScannedAt_;
    QSet<JunkKind> selectedKinds_ = {JunkKind::caches, JunkKind::logs};
    QSet<QString> excludedItems_;
    QSet<QString> pickedDownloads_;
    QString purgeMsg_;
    std::optional<std::int64_t> freeAfterPurge_;
    bool cleaning_ = false;
    QString lastMessage_;
    std::int64_t weekCleaned_ = 0;
    std::int64_t lastJunk_ = 0;
    bool showDetail_ = false;
    CareStage careStage_ = CareStage::idle;
    std::array<bool, 5> careDone_{};
    std::optional<CleanResult> lastClean_;
    ScanProgress junkProgress_;
    QUuid junkToken_ = QUuid::createUuid();
};
