/*
 * Shows the program in the desktop's system tray through a QSystemTrayIcon and its context menu,
 * both made in the constructor. A left click emits clicked, with menuWanted set when Control is
 * held. The menu's aboutToShow is forwarded as menuAboutToShow. setTitle keeps the title and
 * redraws the icon, at scales 1 and 2, only when the dot or the dark setting differs from the last
 * drawing; the tooltip is replaced only when its text changed. anchor gives the icon's place on
 * screen, else a one-pixel box at the pointer.
 */
#include "shell/views/status_item.h"

#include "kit/menu_bar_logo.h"
#include "shell/prefs.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

StatusItem::StatusItem(Prefs& prefs, QObject* parent) : QObject(parent), prefs_(prefs)
{
    tray_ = new QSystemTrayIcon(this);
    // The menu has no parent, so the destructor deletes it.
    menu_ = new QMenu;
    tray_->setContextMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, &StatusItem::menuAboutToShow);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only Trigger, a plain left click, is forwarded; the tray opens the context menu by
        // itself.
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT clicked(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    });
    // drawn_ is still empty here, so this first call always sets an icon.
    setTitle(title_);
    tray_->show();
}

StatusItem::~StatusItem()
{
    delete menu_;
}

QImage StatusItem::image(const StatusTitle& title, bool darkPanel, qreal dpr)
{
    QImage logo = menuBarLogo(dpr);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    // SourceIn keeps the logo's alpha and replaces only its colour, so the fill below tints the
    // logo's shape and leaves its transparent parts empty.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(0, 0, 18, 18), darkPanel ? QColor(Qt::white) : QColor(29, 29, 31));
    if (title.dot) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::NoPen);
        p.setBrush(title.dotColor());
        p.drawEllipse(QRectF(11, 11, 7, 7));
    }
    return logo;
}

void StatusItem::setTitle(const StatusTitle& title)
{
    title_ = title;
    // The tray is told only of what changed: the figures move every tick, the image seldom.
    const Drawn drawn{title.dot, prefs_.systemDark()};
    if (drawn != drawn_) {
        drawn_ = drawn;
        QIcon icon;
        for (const qreal dpr : {1.0, 2.0})
            icon.addPixmap(QPixmap::fromImage(image(title, drawn.dark, dpr)));
        tray_->setIcon(icon);
    }
    const QString tip = toolTip();
    if (tip != tray_->toolTip())
        tray_->setToolTip(tip);
}

QString StatusItem::toolTip() const
{
    const QString figures = title_.text.trimmed();
    return title_.toolTip.isEmpty() ? figures : figures + u'\n' + title_.toolTip;
}

QRect StatusItem::anchor() const
{
    const QRect icon = tray_->geometry();
    if (icon.isValid() && !icon.isEmpty())
        return icon;
    return QRect(QCursor::pos(), QSize(1, 1));
}
