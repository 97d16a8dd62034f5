#pragma once

#include <QByteArrayView>
#include <QString>

// The running system's version, for the security reading.
struct SystemVersion {
    int macOSMajor = 0; // 0 on a system that is no macOS
    int minor = 0;
    int patch = 0;
    QString name; // on other systems the distribution's own name; empty on macOS
};

SystemVersion systemVersion(const QString& root = QStringLiteral("/"));

// The name an os-release file gives: PRETTY_NAME, else NAME with VERSION; empty when neither.
QString parseOsReleaseName(QByteArrayView text);
