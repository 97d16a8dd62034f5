#pragma once

#include <QObject>

// Base of every model that views observe: one change signal, emitted on the main thread right after
// any published value changed. A model that republishes another connects that one's signal to its own.
class Observable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};
