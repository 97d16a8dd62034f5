#pragma once

#include "foundation/shown_text.h"
#include "platform/file_guard.h"

#include <QString>

// The user's lines for what the guard did to one item; names are shown safely (shownName).
namespace FileGuard {

QString shownFileName(const QString& path); // the last component of the path
QString refusedLine(const QString& path);
QString changedLine(const QString& path);
// Why the system refused a `failed` action, in our words where we have them; a Trash folder that
// refused is named.
QString reason(const Result& r);
QString failedLine(const QString& path, const Result& r);
QString noTrashLine(const QString& path);
QString mountInsideLine(const QString& path);
// The line for any outcome but `done`.
QString resultLine(const Result& r, const QString& path);

// The same lines for a model to keep: made in the interface language each time they are read.
ShownText refusedText(const QString& path);
ShownText changedText(const QString& path);
ShownText reasonText(const Result& r);
ShownText resultText(const Result& r, const QString& path);

} // namespace FileGuard
