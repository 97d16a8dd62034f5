#pragma once

#include <QIcon>
#include <QString>

// The icons the tool rows draw, kept for the life of the process: file icons per lower-case
// extension (from the MIME database and the icon theme, else the kit's document symbol), and
// application icons per bundle path (the bundle's own icon file where Qt can read it, else the
// kit's application symbol). Main thread only.
namespace IconCache {

QIcon file(const QString& path);
QIcon app(const QString& bundle);
// How many icons each map holds (tests).
int fileCount();
int appCount();

} // namespace IconCache
