#pragma once

#include <QString>
#include <QStringList>

// The symbol images: each symbol name that the screens use is drawn with one bootstrap-icons SVG,
// shipped as a Qt resource under ":/icons/". A new symbol needs its row in symbols.cpp, its SVG
// copied to resources/icons/ and listed in resources/icons.qrc; a test checks that they agree.
namespace Symbols {

// ":/icons/<file>.svg" for a known symbol name; empty for any other name.
QString resourcePath(const QString& name);

// Every symbol name in the table, and every SVG file (without ".svg") it needs.
QStringList names();
QStringList files();

} // namespace Symbols
