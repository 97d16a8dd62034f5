#pragma once

#include <QLocale>
#include <QPalette>

// The palette of Qt's own controls for the dark switch.
QPalette themedPalette(bool dark);
// "en_US" while the interface is English, else "vi_VN".
QLocale themedLocale(bool english);
