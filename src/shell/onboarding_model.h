#pragma once

#include "foundation/observable.h"
#include "platform/user_setting.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class UserDefaults;

// One page of the first-run introduction; texts are the Vietnamese sources, translated when shown.
struct OnboardingPage {
    std::optional<QString> icon; // symbol name; none on the first page, which shows the logo
    QColor tint;
    QString title;
    QString sub;
    std::optional<QString> caption;

    // The five pages, in order, built afresh on every call.
    static QList<OnboardingPage> all();
};

// The introduction's page position, and the rule that says when it opens by itself.
// Main thread only.
class OnboardingModel final : public Observable {
    Q_OBJECT
public:
    static inline const UserSetting<QString> kSeen{"onboardingSeen", {}};

    explicit OnboardingModel(QObject* parent = nullptr);

    int page() const { return page_; }
    bool forward() const { return forward_; }
    int count() const { return count_; }

    // What Skip, Next on the last page and Escape end with.
    std::function<void()> onFinish = [] {};

    // One page on; on the last page it finishes instead.
    void next();
    // One page back; nothing on the first page.
    void back();
    // Straight to page i (a page dot); also for the page shown, which only turns the direction back.
    void show(int i);

    // The first two non-empty dot-separated parts of a version: "0.7.3" gives "0.7", "1" gives "1",
    // "1..2" gives "1.2", "—" (no version) gives "—".
    static QString majorOf(const QString& version);
    // The same for this build.
    static QString major();
    // True unless the defaults hold this major version as text under kSeen.
    static bool needsShow(const UserDefaults& defaults, const QString& major);
    static void markSeen(UserDefaults& defaults, const QString& major);

private:
    void setPage(int page, bool forward);

    int page_ = 0;
    bool forward_ = true;
    const int count_;
};
