#pragma once

#include "health/machine_info.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One key of the on-screen keyboard map: its printed label (empty for the space bar), the Mac
// virtual key code it sends and its width in key units.
struct KeyCap {
    QString label;
    quint16 code = 0;
    double w = 1;
};

namespace KeyMap {

// The six rows of the map, 77 keys with 77 different codes; built once.
const QList<QList<KeyCap>>& keyRows();
// The codes of keyRows; built once.
const QSet<quint16>& allKeyCodes();

// How many of the map's codes are in seen.
int triedCount(const QSet<quint16>& seen);
// How many letter and digit codes are in seen.
int alnumCount(const QSet<quint16>& seen);
bool allAlnumSeen(const QSet<quint16>& seen);
// The label drawn on a key: the Mac's own on a Mac; on another machine the modifiers are named by
// the keys that send their codes there (Ctrl for ⌃, Alt for ⌥, Super for ⌘).
QString label(const KeyCap& key, const MachineInfo& machine);
// The labels of the keys whose codes are in dead, in map order; the space bar is "Phím cách".
QStringList deadLabels(const QSet<quint16>& dead, const MachineInfo& machine);

// The Mac key code of a key from its Linux input code (the X11 or Wayland scan code less 8). Keys
// the table does not know get a code of their own outside the map.
quint16 fromEvdev(quint32 evdev);
// The same from a Qt key, for events that carry no scan code.
quint16 fromQtKey(int qtKey);
// Whether a Qt key is a modifier (Shift, Control, Alt, Meta, Caps Lock, fn): its press and release
// are flag changes.
bool isModifierKey(int qtKey);

} // namespace KeyMap
