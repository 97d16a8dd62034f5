#pragma once

#include "foundation/shown_text.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

// One condition photo as the request keeps it: the compressed JPEG that goes into the folder and
// the same picture for display.
struct ValPhoto {
    QUuid id;
    QByteArray jpeg;
    QImage thumb;
};

// The files of a prepared request folder.
struct ValOutput {
    QString folder;
    QString sheet;
    QStringList photos;
    QString messageFile;
    QString message; // as written to messageFile and copied
    QString subject; // the e-mail's subject, made with the message in its language

    bool operator==(const ValOutput&) const = default;
};

// Why a request folder could not be prepared, for the user.
struct ValError {
    ShownText text;
};
