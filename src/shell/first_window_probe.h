#pragma once

#include <QString>
#include <QStringList>

class QGuiApplication;

// A start for the set-up check: with KELVARO_FIRST_WINDOW_REPORT naming a file, the program writes
// there what its first shown window needed (the plug-ins, libraries and fonts it mapped, and whether
// the SVG image plug-in, the kit's font and a multimedia back end were found) and the interface's
// language with the English table it read, then quits. Status 0 when all were found, 3 when one is
// missing, 4 when no window was shown within 20 s, 5 when the report could not be written.
namespace FirstWindowProbe {

constexpr const char* kVariable = "KELVARO_FIRST_WINDOW_REPORT";

// Starts watching for the first exposed window when the variable is set; false when it is not.
bool armFromEnvironment(QGuiApplication& app);

// The library, plug-in and font files in the text of /proc/<pid>/maps, each once, in order.
QStringList mappedFiles(const QString& maps);

} // namespace FirstWindowProbe
