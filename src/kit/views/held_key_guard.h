#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QKeyEvent;
class QWidget;

// Keeps a key held from before a dialog opened from answering it: while the guard lives, the
// repeated presses of Return, Enter and Escape aimed at the dialog (or a window it opened) are
// dropped until that key has been pressed afresh there. A repeat is a press marked auto-repeated,
// or one that comes with the same time stamp as the release before it: X11 repeats a held key as
// such release and press pairs and does not always mark them.
class HeldKeyGuard : public QObject {
public:
    explicit HeldKeyGuard(QWidget* dialog, QObject* parent = nullptr);
    ~HeldKeyGuard() override;

    HeldKeyGuard(const HeldKeyGuard&) = delete;
    HeldKeyGuard& operator=(const HeldKeyGuard&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool inDialog(QObject* receiver) const;
    bool repeated(const QKeyEvent& press) const;

    QPointer<QWidget> dialog_;
    QHash<int, quint64> released_; // time stamp of each key's last release, wherever it went
    QSet<int> fresh_;              // keys pressed afresh since the dialog opened
};
