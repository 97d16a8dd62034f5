#pragma once

#include <QString>

// What stands in for the application bundle: the program's reverse-domain id (its desktop entry,
// icon and autostart entry are named after it) and its read-only files, found from the folder of
// the executable: beside it in the build folder, or in <prefix>/share/kelvaro when it is installed
// in <prefix>/bin. Nothing is tied to one prefix, so an installed tree can be moved.
namespace AppBundle {

// Set by the build, which names the installed desktop files after it.
inline constexpr const char* kId = KELVARO_APP_ID;

// A file of the program's, e.g. "translations/en.strings", from the running executable's folder.
QString resource(const QString& relative);
// The first of the two places that holds the file; the one beside the executable when neither does.
QString resource(const QString& executableDir, const QString& relative);

} // namespace AppBundle
