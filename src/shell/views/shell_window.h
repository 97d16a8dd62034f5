#pragma once

#include <QMainWindow>

// A window of the shell (main, settings, about): closing it only hides it, and willClose tells the
// delegate, which reacts once the close has finished.
class ShellWindow : public QMainWindow {
    Q_OBJECT
public:
    // id: "main", "settings" or "about"; the window's identifier is "kelvaro." + id.
    explicit ShellWindow(const QString& id, QWidget* parent = nullptr);

    QString id() const { return id_; }

Q_SIGNALS:
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString id_;
};
