#pragma once

#include <QList>
#include <QWidget>

class HealthModel;
class LockModel;
class Card;
class CoalescedCall;
class GreenButton;
class SecurityModel;
class StatusRow;
class SymbolLabel;
class TextLabel;
class QVBoxLayout;

// The security screen: the verdict card, the system protection and account cards, and the time of
// the reading. It draws what the security model says, refreshing in place; on appearing without a
// reading it starts one (and a lock reading when there is none).
class SecurityView : public QWidget {
    Q_OBJECT
public:
    SecurityView(HealthModel& health, LockModel& lock, SecurityModel& sm, QWidget* parent = nullptr);

    // Reads the models and refreshes every piece now.
    void refresh();

    GreenButton* recheckButton() const { return recheck_; }
    TextLabel* headline() const { return headline_; }
    TextLabel* explanation() const { return explain_; }
    SymbolLabel* verdictIcon() const { return verdictIcon_; }
    TextLabel* protectionTitle() const { return protectionTitle_; }
    const QList<StatusRow*>& protectionRows() const { return protection_; }
    const QList<StatusRow*>& accountRows() const { return account_; }
    bool loadingShown() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    HealthModel& health_;
    LockModel& lock_;
    SecurityModel& sm_;
    CoalescedCall* refreshLater_;

    GreenButton* recheck_;
    Card* loading_;
    QWidget* reading_;
    SymbolLabel* verdictIcon_;
    TextLabel* headline_;
    TextLabel* explain_;
    TextLabel* protectionTitle_;
    QVBoxLayout* protectionBox_;
    QVBoxLayout* accountBox_;
    QList<StatusRow*> protection_;
    QList<StatusRow*> account_;
    TextLabel* footnote_;
};
