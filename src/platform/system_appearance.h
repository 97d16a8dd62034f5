#pragma once

#include <QObject>

// Whether the desktop shows a dark appearance, and a signal when that may have changed.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when there is no GUI application to draw in.
    virtual bool isDark() const = 0;

    // The desktop's own source for this platform; never blocks.
    static SystemAppearance* create(QObject* parent);

Q_SIGNALS:
    void changed();
};
