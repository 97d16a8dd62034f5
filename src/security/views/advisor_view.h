#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class HealthModel;
class Card;
class CoalescedCall;
class IconSquare;
class PageHeader;
class Pill;
class RAMTestModel;
class ReadingCard;
class TextLabel;
class ZaloCard;

namespace AdvisorRules {
struct Tile;
}

// One upgrade tile: the icon square, the title and the verdict pill, then the headline, the detail
// and an optional extra line. It lifts under the pointer.
class UpgradeTile : public QWidget {
    Q_OBJECT
public:
    explicit UpgradeTile(const QString& icon, QWidget* parent = nullptr);

    void setTile(const AdvisorRules::Tile& tile);

    TextLabel* titleLabel() const { return title_; }
    Pill* pill() const { return pill_; }
    TextLabel* headline() const { return headline_; }
    TextLabel* detail() const { return detail_; }
    TextLabel* extra() const { return extra_; } // hidden when the tile has none

private:
    IconSquare* icon_;
    TextLabel* title_;
    Pill* pill_;
    TextLabel* headline_;
    TextLabel* detail_;
    QWidget* extraGap_;
    TextLabel* extra_;
};

// The upgrade advisor: what can be upgraded on this model, the newest macOS it runs and one line
// of advice, or a card for a model the catalogue does not know (the reading card until the first
// scan ends); then the shop's contact card. It
// draws what the report and the memory facts say, refreshing in place; on appearing without memory
// facts it asks for them.
class AdvisorView : public QWidget {
    Q_OBJECT
public:
    // openShopChat is what the contact card's button does.
    AdvisorView(HealthModel& health, RAMTestModel& rm, std::function<void()> openShopChat = {},
                QWidget* parent = nullptr);

    // Reads the models and refreshes every piece now.
    void refresh();

    PageHeader* header() const { return header_; }
    ReadingCard* readingCard() const { return reading_; }
    const QList<UpgradeTile*>& tiles() const { return tiles_; } // RAM, SSD, macOS
    TextLabel* advice() const { return advice_; }
    bool knownModelShown() const;
    TextLabel* unknownText() const { return unknownText_; }
    ZaloCard* contactCard() const { return contact_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    HealthModel& health_;
    RAMTestModel& rm_;
    CoalescedCall* refreshLater_;

    PageHeader* header_;
    ReadingCard* reading_;
    QWidget* known_;
    QList<UpgradeTile*> tiles_;
    TextLabel* advice_;
    Card* unknown_;
    TextLabel* unknownText_;
    ZaloCard* contact_;
};
