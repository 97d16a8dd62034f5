#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Where things moved to the Trash wait. The freedesktop.org Trash keeps its entries in files/ and,
// for each entry, a record NAME.trashinfo in info/ that says where it came from and when.
// Moving in and deleting for good go through FileGuard, never through this header.
struct Trash {
    QString files; // the entries
    QString info;  // the records; empty for a trash folder that keeps none

    bool keepsInfo() const { return !info.isEmpty(); }

    // The Trash of a data folder: DATA/Trash/files and DATA/Trash/info.
    static Trash inDataHome(const QString& dataHome);
    // A single folder that takes entries as they are, without records.
    static Trash bareFolder(const QString& folder);
};

// The name an entry takes in the Trash at one attempt: the item's own name first, then "name.2",
// "name.3" …; a long name is shortened (at a character boundary) so that its record's name fits.
QByteArray trashEntryName(const QByteArray& name, int attempt);

// The record's file name for an entry.
QByteArray trashInfoName(const QByteArray& entryName);

// The record's text: the original absolute path, percent-encoded byte by byte (so a newline in
// a name cannot break a line), and the local deletion time.
QByteArray trashInfoText(const QString& originalPath, const QDateTime& deletedAt);
