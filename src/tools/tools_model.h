#pragma once

#include "foundation/observable.h"
#include "platform/trash.h"

#include <QString>

// The model behind the large-file, duplicate, uninstall and startup screens, one per process,
// owned by the application state. So far it only keeps what it was created with (the home folder
// and the user's Trash, resolved once by the composition root; the tools' engines take both); its
// scans, lists and picks come with the tools screens.
class ToolsModel final : public Observable {
    Q_OBJECT
public:
    ToolsModel(QString home, Trash trash, bool testMode, QObject* parent = nullptr)
        : Observable(parent), home_(std::move(home)), trash_(std::move(trash)), testMode_(testMode)
    {
    }

    const QString& home() const { return home_; }
    const Trash& trash() const { return trash_; }
    bool testMode() const { return testMode_; }

private:
    QString home_;
    Trash trash_;
    bool testMode_;
};
