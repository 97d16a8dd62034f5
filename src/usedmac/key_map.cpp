/*
 * Maps physical keys to the keyboard test's key codes and counts what was pressed. keyRows() is
 * the on-screen layout: six rows of caps, each with a label, a code and sometimes a width.
 * allKeyCodes() is built once from that layout. fromEvdev and fromQtKey turn Linux input codes and
 * Qt keys into the same codes, and give keys their tables lack codes in separate ranges. The
 * counting helpers check a set of seen codes against the layout or the model's alphanumeric codes.
 */
#include "usedmac/key_map.h"

#include "foundation/lang.h"
#include "usedmac/used_mac_model.h"

#include <Qt>

#include <unordered_map>

namespace KeyMap {

namespace {

// Codes of keys outside the map: never one of the 77.
constexpr quint16 kOtherEvdev = 0x1000; // + the Linux input code
// Example: an unknown Qt key 0x01000060 becomes 0x4000 + 0x60 = 0x4060. Evdev results stay within
// 0x1000–0x1FFF, below this range, so the two ranges never overlap.
constexpr quint16 kOtherQt = 0x4000;    // + the Qt key's low bits

} // namespace

const QList<QList<KeyCap>>& keyRows()
{
    // Labels are not unique: both Shift caps show ⇧, and ⌘ and ⌥ each appear twice. Only the codes
    // tell keys apart, and the space bar's label is empty.
    static const QList<QList<KeyCap>> rows = {
        {{"esc", 53, 1.3},
         {"F1", 122},
         {"F2", 120},
         {"F3", 99},
         {"F4", 118},
         {"F5", 96},
         {"F6", 97},
         {"F7", 98},
         {"F8", 100},
         {"F9", 101},
         {"F10", 109},
         {"F11", 103},
         {"F12", 111}},
        {{"`", 50},
         {"1", 18},
         {"2", 19},
         {"3", 20},
         {"4", 21},
         {"5", 23},
         {"6", 22},
         {"7", 26},
         {"8", 28},
         {"9", 25},
         {"0", 29},
         {"-", 27},
         {"=", 24},
         {QStringLiteral("⌫"), 51, 1.5}},
        {{QStringLiteral("⇥"), 48, 1.5},
         {"Q", 12},
         {"W", 13},
         {"E", 14},
         {"R", 15},
         {"T", 17},
         {"Y", 16},
         {"U", 32},
         {"I", 34},
         {"O", 31},
         {"P", 35},
         {"[", 33},
         {"]", 30},
         {"\\", 42}},
        {{QStringLiteral("⇪"), 57, 1.8},
         {"A", 0},
         {"S", 1},
         {"D", 2},
         {"F", 3},
         {"G", 5},
         {"H", 4},
         {"J", 38},
         {"K", 40},
         {"L", 37},
         {";", 41},
         {"'", 39},
         {QStringLiteral("↩"), 36, 1.8}},
        {{QStringLiteral("⇧"), 56, 2.3},
         {"Z", 6},
         {"X", 7},
         {"C", 8},
         {"V", 9},
         {"B", 11},
         {"N", 45},
         {"M", 46},
         {",", 43},
         {".", 47},
         {"/", 44},
         {QStringLiteral("⇧"), 60, 2.3}},
        {{"fn", 63},
         {QStringLiteral("⌃"), 59},
         {QStringLiteral("⌥"), 58},
         {QStringLiteral("⌘"), 55, 1.3},
         {"", 49, 5.2},
         {QStringLiteral("⌘"), 54, 1.3},
         {QStringLiteral("⌥"), 61},
         {QStringLiteral("←"), 123},
         {QStringLiteral("↑"), 126},
         {QStringLiteral("↓"), 125},
         {QStringLiteral("→"), 124}},
    };
    return rows;
}

const QSet<quint16>& allKeyCodes()
{
    // Built once, on the first call, from keyRows(), so the set matches the layout.
    static const QSet<quint16> codes = [] {
        QSet<quint16> all;
        for (const QList<KeyCap>& row : keyRows()) {
            for (const KeyCap& key : row)
                all.insert(key.code);
        }
        return all;
    }();
    return codes;
}

int triedCount(const QSet<quint16>& seen)
{
    int n = 0;
    // Only seen codes that are on the layout count. Example: seen {53, 0x4060} gives 1.
    for (quint16 code : seen)
        n += allKeyCodes().contains(code) ? 1 : 0;
    return n;
}

int alnumCount(const QSet<quint16>& seen)
{
    int n = 0;
    for (quint16 code : seen)
        n += UsedMacModel::alnumCodes().contains(code) ? 1 : 0;
    return n;
}

bool allAlnumSeen(const QSet<quint16>& seen)
{
    // Comparing counts works because seen is a set and only alphanumeric codes are counted.
    return alnumCount(seen) == UsedMacModel::alnumCodes().size();
}

QString label(const KeyCap& key, const MachineInfo& machine)
{
    // A Mac keeps the cap's own symbol.
    if (machine.isMac())
        return key.label;
    // Control, Option and Command arrive from Ctrl, Alt and the Super (logo) keys.
    switch (key.code) {
    case 59:
        return QStringLiteral("Ctrl");
    case 58:
    case 61:
        return QStringLiteral("Alt");
    case 55:
    case 54:
        return QStringLiteral("Super");
    default:
        return key.label;
    }
}

// Labels come in layout order, not in the order the keys were marked; the space bar's empty label
// is replaced by a name.
QStringList deadLabels(const QSet<quint16>& dead, const MachineInfo& machine)
{
    QStringList labels;
    for (const QList<KeyCap>& row : keyRows()) {
        for (const KeyCap& key : row) {
            if (dead.contains(key.code))
                labels.append(key.label.isEmpty() ? L("Phím cách") : label(key, machine));
        }
    }
    return labels;
}

quint16 fromEvdev(quint32 evdev)
{
    // Linux input codes (linux/input-event-codes.h) to Mac virtual key codes, ANSI layout.
    static const std::unordered_map<quint32, quint16> table = {
        {1, 53},    {2, 18},    {3, 19},    {4, 20},   {5, 21},   {6, 23},   {7, 22},   {8, 26},   {9, 28},
        {10, 25},   {11, 29},   {12, 27},   {13, 24},  {14, 51},  {15, 48},  {16, 12},  {17, 13},  {18, 14},
        {19, 15},   {20, 17},   {21, 16},   {22, 32},  {23, 34},  {24, 31},  {25, 35},  {26, 33},  {27, 30},
        {28, 36},   {29, 59},   {30, 0},    {31, 1},   {32, 2},   {33, 3},   {34, 5},   {35, 4},   {36, 38},
        {37, 40},   {38, 37},   {39, 41},   {40, 39},  {41, 50},  {42, 56},  {43, 42},  {44, 6},   {45, 7},
        {46, 8},    {47, 9},    {48, 11},   {49, 45},  {50, 46},  {51, 43},  {52, 47},  {53, 44},  {54, 60},
        {56, 58},   {57, 49},   {58, 57},   {59, 122}, {60, 120}, {61, 99},  {62, 118}, {63, 96},  {64, 97},
        {65, 98},   {66, 100},  {67, 101},  {68, 109}, {87, 103}, {88, 111}, {97, 62},  {100, 61}, {103, 126},
        {105, 123}, {106, 124}, {108, 125}, {125, 55}, {126, 54}, {464, 63},
    };
    // Example: evdev 1 gives 53, the code of the esc cap on the layout.
    const auto it = table.find(evdev);
    if (it != table.end())
        return it->second;
    // Example: evdev 200 is not in the table and becomes 0x1000 + 200 = 0x10C8; the 12-bit mask
    // keeps every such result below 0x2000.
    return static_cast<quint16>(kOtherEvdev + (evdev & 0x0fff));
}

quint16 fromQtKey(int qtKey)
{
    // Built once: the fixed pairs first, then F1–F12, A–Z and 0–9, added by offset from Key_F1,
    // Key_A and Key_0, whose values run consecutively in Qt.
    static const std::unordered_map<int, quint16> table = [] {
        std::unordered_map<int, quint16> t = {
            {Qt::Key_Escape, 53},     {Qt::Key_QuoteLeft, 50},   {Qt::Key_Minus, 27},
            {Qt::Key_Equal, 24},      {Qt::Key_Backspace, 51},   {Qt::Key_Tab, 48},
            {Qt::Key_Backtab, 48},    {Qt::Key_BracketLeft, 33}, {Qt::Key_BracketRight, 30},
            {Qt::Key_Backslash, 42},  {Qt::Key_CapsLock, 57},    {Qt::Key_Semicolon, 41},
            {Qt::Key_Apostrophe, 39}, {Qt::Key_Return, 36},      {Qt::Key_Enter, 36},
            {Qt::Key_Shift, 56},      {Qt::Key_Comma, 43},       {Qt::Key_Period, 47},
            {Qt::Key_Slash, 44},      {Qt::Key_Control, 59},     {Qt::Key_Alt, 58},
            {Qt::Key_Meta, 55},       {Qt::Key_Space, 49},       {Qt::Key_AltGr, 61},
            {Qt::Key_Left, 123},      {Qt::Key_Up, 126},         {Qt::Key_Down, 125},
            {Qt::Key_Right, 124},     {Qt::Key_Super_L, 55},     {Qt::Key_Super_R, 54},
        };
        const quint16 fkeys[12] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
        for (int i = 0; i < 12; ++i)
            t[Qt::Key_F1 + i] = fkeys[i];
        // Entry i belongs to the letter A + i. Example: index 1 (B) gives 11, which is B's code on
        // the layout.
        const quint16 letters[26] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                                     45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
        for (int i = 0; i < 26; ++i)
            t[Qt::Key_A + i] = letters[i];
        const quint16 digits[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
        for (int i = 0; i < 10; ++i)
            t[Qt::Key_0 + i] = digits[i];
        return t;
    }();
    const auto it = table.find(qtKey);
    if (it != table.end())
        return it->second;
    // The 14-bit mask keeps every unknown Qt key within 0x4000–0x7FFF.
    return static_cast<quint16>(kOtherQt + (qtKey & 0x3fff));
}

bool isModifierKey(int qtKey)
{
    // CapsLock counts as a modifier here, even though it has its own cap on the layout.
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace KeyMap
