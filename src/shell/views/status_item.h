#pragma once

#include "shell/status_title.h"

#include <QObject>
#include <QRect>

#include <optional>

class Prefs;
class QMenu;
class QSystemTrayIcon;

// The program's item in the desktop's system tray. A tray shows an icon and a tooltip only, so the
// title becomes both: the logo, with the alert dot drawn on its corner, and a tooltip of the
// monitor's figures followed by the alert lines.
class StatusItem : public QObject {
    Q_OBJECT
public:
    // prefs tells whether the desktop is dark, which decides the logo's ink.
    explicit StatusItem(Prefs& prefs, QObject* parent = nullptr);
    ~StatusItem() override;

    void setTitle(const StatusTitle& title);
    const StatusTitle& title() const { return title_; }
    QString toolTip() const;
    // Where the popover hangs: the icon's place on the screen, else a small box at the pointer.
    QRect anchor() const;
    QMenu* menu() const { return menu_; }
    QSystemTrayIcon* tray() const { return tray_; }

    // The tray image for a title: the logo in the desktop's ink, with the dot when there is one.
    static QImage image(const StatusTitle& title, bool darkPanel, qreal dpr);

Q_SIGNALS:
    // A left click; menuWanted when Control was held (the menu, not the popover).
    void clicked(bool menuWanted);
    // The tray is about to show the menu.
    void menuAboutToShow();

private:
    Prefs& prefs_;
    QSystemTrayIcon* tray_;
    QMenu* menu_;
    StatusTitle title_;
    // What the tray's image was drawn from; none before the first.
    struct Drawn {
        std::optional<Level> dot;
        bool dark = false;
        bool operator==(const Drawn&) const = default;
    };
    std::optional<Drawn> drawn_;
};
