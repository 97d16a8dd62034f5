#pragma once

#include <QMainWindow>
#include <QSize>

class QScrollArea;

// A window of the shell (main, settings, about): closing it only hides it, and willClose tells the
// delegate, which reacts once the close has finished.
class ShellWindow : public QMainWindow {
    Q_OBJECT
public:
    // id: "main", "settings" or "about"; the window's identifier is "kelvaro." + id.
    explicit ShellWindow(const QString& id, QWidget* parent = nullptr);

    QString id() const { return id_; }

    // Puts content below the menu bar, never smaller than `least`: in a window too small for it
    // (on a small screen) the content scrolls.
    void setScrolledContent(QWidget* content, const QSize& least);
    QScrollArea* contentArea() const { return scroll_; }
    // The window's least size: the content's below the menu bar, within `visible` (the screen's
    // visible area less the window frame).
    void fitLeastSize(const QSize& visible);

Q_SIGNALS:
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString id_;
    QScrollArea* scroll_ = nullptr;
    QSize least_;
};
