#pragma once

#include "shell/screen.h"

#include <QHash>
#include <QWidget>

class AppState;
class CoalescedCall;
class Motion;
class PlainButton;
class TextLabel;

// The main window's navigation column: the screens in four titled sections, each row with its icon,
// name and live badge, and the product card at the bottom, which opens the maker's site. The lit
// row follows the application state whatever changed the screen; its highlight slides from row to
// row unless the desktop asks for less motion. Pressing a row goes to its screen (the health row
// also returns to the overview tab).
class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 232;

    explicit Sidebar(AppState& state, QWidget* parent = nullptr);

    void refresh();

    PlainButton* row(Screen screen) const { return rows_.value(screen).button; }
    TextLabel* title(Screen screen) const { return rows_.value(screen).title; }
    // The badge shown on a row; empty when it has none.
    QString badge(Screen screen) const;
    bool isLit(Screen screen) const;
    // Where the selection highlight stands now, in sidebar coordinates.
    QRect highlightGeometry() const;
    QWidget* footer() const { return footer_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Row {
        PlainButton* button = nullptr;
        TextLabel* title = nullptr;
        TextLabel* badge = nullptr;
        bool lit = false;
    };

    void press(Screen screen);
    void moveHighlight(bool animated);
    void placeHighlight();

    AppState& state_;
    QHash<Screen, Row> rows_;
    QWidget* highlight_;
    QWidget* footer_;
    Motion* slide_;
    QRect slideFrom_;
    QRect slideTo_;
    std::optional<Screen> litRow_;
    CoalescedCall* refreshLater_;
};
