#pragma once

#include "tools/startup_tools.h"

#include <QList>
#include <QWidget>

#include <functional>

class Card;
class CoalescedCall;
class GreenButton;
class Notice;
class PageHeader;
class TextLabel;
class ToolsModel;
class QVBoxLayout;

// The startup screen: the launch agents and daemons by folder with their state, the switch and pin
// of the user's own agents, and the program's own login item. It draws what the tools model says
// and calls it for every action. `canOpenPane` says whether the login-items settings pane exists
// here; without it the card has no button.
class StartupView : public QWidget {
    Q_OBJECT
public:
    struct Panes {
        std::function<bool()> canOpen;
        std::function<void()> open;
    };
    StartupView(ToolsModel& tools, const Panes& panes, QWidget* parent = nullptr);

    void refresh();

    PageHeader* header() const { return header_; }
    Notice* notice() const { return notice_; }
    // The section cards in the order of kShownStartupScopes, hidden when empty.
    const QList<Card*>& sections() const { return sections_; }
    Card* loginCard() const { return login_; }
    TextLabel* loginText() const { return loginText_; }
    GreenButton* paneButton() const { return pane_; }

private:
    void refreshSection(int index, StartupScope scope, const QList<StartupItem>& items);

    ToolsModel& m_;
    CoalescedCall* refreshLater_;
    PageHeader* header_;
    Notice* notice_;
    QList<Card*> sections_;
    QList<QVBoxLayout*> sectionRows_;
    QList<QStringList> sectionKeys_;
    Card* login_;
    TextLabel* loginText_;
    GreenButton* pane_ = nullptr;
};
