#pragma once

#include <QObject>

// Tells when the system's preferred languages may have changed; the languages themselves are read
// through QLocale::system().
class SystemLanguage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static SystemLanguage* create(QObject* parent);

Q_SIGNALS:
    void changed();
};
