#pragma once

#include "shell/health_tab.h"
#include "ui/views/screen_registry.h"

#include <QPointer>
#include <QWidget>

class CoalescedCall;
class Segmented;

// The health screen: the four-tab picker bound to the application state's health tab, and the
// tab's content under it, built by the registry in the context (the tab's title alone when none is
// registered). A change of tab replaces only the content; the picker stays.
class HealthScreen : public QWidget {
    Q_OBJECT
public:
    explicit HealthScreen(const ScreenContext& context, QWidget* parent = nullptr);

    Segmented* picker() const { return picker_; }
    QWidget* tabContent() const { return content_; }
    HealthTab shownTab() const { return shown_; }

private:
    void follow();
    void build(HealthTab tab);

    ScreenContext context_;
    Segmented* picker_;
    QPointer<QWidget> content_;
    HealthTab shown_ = HealthTab::overview;
    CoalescedCall* followLater_;
};
