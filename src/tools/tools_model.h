#pragma once

#include "foundation/observable.h"

#include <QString>

// The model behind the large-file, duplicate, uninstall and startup screens, one per process,
// owned by the application state. So far it only keeps what it was created with; its scans, lists
// and picks come with the tools screens.
class ToolsModel final : public Observable {
    Q_OBJECT
public:
    ToolsModel(QString home, bool testMode, QObject* parent = nullptr)
        : Observable(parent), home_(std::move(home)), testMode_(testMode)
    {
    }

    const QString& home() const { return home_; }
    bool testMode() const { return testMode_; }

private:
    QString home_;
    bool testMode_;
};
