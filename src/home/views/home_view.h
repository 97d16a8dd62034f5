#pragma once

#include "foundation/shown_text.h"
#include "ui/dashboard_figures.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class BigRing;
class CapsuleButton;
class CareFlow;
class CoalescedCall;
class HealthModel;
class JunkModel;
class Monitor;
class Navigation;
class StatTile;
class TextButton;
class TextLabel;
class ToolsModel;
class UserDefaults;
struct ScreenContext;

// The home dashboard: the greeting, the score card with the care button, four statistic tiles and
// the valuation card with the share-image button. It observes the health, junk and tools models and
// the live monitor (whose ticks keep the to-do texts current) and refreshes its pieces in place, so hover
// and focus survive every refresh.
class HomeView : public QWidget {
    Q_OBJECT
public:
    // What the dashboard shows and starts.
    struct Models {
        HealthModel& health;
        Navigation& navigation;
        JunkModel& junk;
        ToolsModel& tools;
        CareFlow& care;
        Monitor* monitor; // null: nothing ticks
        std::function<QStringList()> todos;
        std::function<ShownText()> shareImage; // the status line for the user
        static Models of(const ScreenContext& c);
    };

    // defaults holds the day of the last care run.
    HomeView(Models models, const UserDefaults& defaults, QWidget* parent = nullptr);

    // Reads the models and refreshes every piece now.
    void refresh();
    // Shows the given figures; what refresh does after reading the models.
    void showFigures(const DashboardFigures& f);

    const DashboardFigures& figures() const { return figures_; }
    // What the last press of the share button returned, in the language of the moment: the
    // screen's note, so it outlives a rebuild and goes when the screen is left.
    QString shareMessage() const;

    TextLabel* infoLabel() const { return info_; }
    TextLabel* greetingLabel() const { return greeting_; }
    TextLabel* captionLabel() const { return caption_; }
    CapsuleButton* careButton() const { return care_; }
    const QList<StatTile*>& tiles() const { return tiles_; }
    TextButton* shareButton() const { return share_; }

private:
    void share();

    Models m_;
    const UserDefaults& defaults_;
    QString givenName_;
    DashboardFigures figures_;
    CoalescedCall* refreshLater_;

    TextLabel* info_;
    TextLabel* greeting_;
    BigRing* ring_;
    TextLabel* caption_;
    CapsuleButton* care_;
    QList<StatTile*> tiles_;
    TextButton* share_;
    TextLabel* shareLabel_;
};
