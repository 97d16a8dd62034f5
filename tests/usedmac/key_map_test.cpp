/*
 * Tests KeyMap's fixed six-row layout and its translation of Linux input codes and Qt keys into
 * the map's codes. Also covers its counting and labelling helpers, and the keyboard and trackpad
 * steps of UsedMacModel built on them. The step tests build a model through ModelRig over a
 * FakeMachine, feed it keys or trackpad actions, then read the step's record. An automatic pass is
 * only expected when the step has no result of its own and, for the keyboard, no key is marked
 * dead.
 */
#include "used_mac_fakes.h"

#include "usedmac/key_map.h"

#include <gtest/gtest.h>

#include <Qt>

TEST(KeyMap, SixRowsOfSeventySevenDistinctKeys)
{
    const auto& rows = KeyMap::keyRows();
    ASSERT_EQ(rows.size(), 6);
    // 13+14+14+13+12+11 = 77, the total checked below.
    const int expected[] = {13, 14, 14, 13, 12, 11};
    int total = 0;
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(rows[r].size(), expected[r]) << r;
        total += int(rows[r].size());
    }
    EXPECT_EQ(total, 77);
    // allKeyCodes having as many entries as the rows hold is what shows no code sits on two caps.
    EXPECT_EQ(KeyMap::allKeyCodes().size(), 77);
    // Every letter and digit key is on the map.
    for (quint16 code : UsedMacModel::alnumCodes())
        EXPECT_TRUE(KeyMap::allKeyCodes().contains(code)) << code;
}

TEST(KeyMap, TranslatesLinuxInputCodesAndQtKeys)
{
    struct Case {
        quint32 evdev;
        int qtKey;
        quint16 mac;
    };
    const Case cases[] = {
        {30, Qt::Key_A, 0},          {57, Qt::Key_Space, 49},  {2, Qt::Key_1, 18},
        {11, Qt::Key_0, 29},         {44, Qt::Key_Z, 6},       {1, Qt::Key_Escape, 53},
        {14, Qt::Key_Backspace, 51}, {28, Qt::Key_Return, 36}, {41, Qt::Key_QuoteLeft, 50},
        {43, Qt::Key_Backslash, 42}, {42, Qt::Key_Shift, 56},  {29, Qt::Key_Control, 59},
        {56, Qt::Key_Alt, 58},       {125, Qt::Key_Meta, 55},  {58, Qt::Key_CapsLock, 57},
        {59, Qt::Key_F1, 122},       {88, Qt::Key_F12, 111},   {103, Qt::Key_Up, 126},
        {105, Qt::Key_Left, 123},    {108, Qt::Key_Down, 125}, {106, Qt::Key_Right, 124},
    };
    for (const Case& c : cases) {
        // Each case checks that both routes agree on one code, e.g. input code 30 and Qt::Key_A
        // both give 0.
        EXPECT_EQ(KeyMap::fromEvdev(c.evdev), c.mac) << c.evdev;
        EXPECT_EQ(KeyMap::fromQtKey(c.qtKey), c.mac) << c.qtKey;
    }
    // The right Shift only has a scan code of its own.
    EXPECT_EQ(KeyMap::fromEvdev(54), 60);

    // Every letter and digit arrives from its input code as one of the 36 codes.
    QSet<quint16> alnum;
    // The 26 letter input codes across three rows, then 2 to 11 for the digits: 36 codes in all.
    for (quint32 evdev :
         {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 30u, 31u, 32u, 33u, 34u, 35u, 36u, 37u,
          38u, 44u, 45u, 46u, 47u, 48u, 49u, 50u, 2u,  3u,  4u,  5u,  6u,  7u,  8u,  9u,  10u, 11u})
        alnum.insert(KeyMap::fromEvdev(evdev));
    EXPECT_EQ(alnum, UsedMacModel::alnumCodes());
    QSet<quint16> alnumQt;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        alnumQt.insert(KeyMap::fromQtKey(k));
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        alnumQt.insert(KeyMap::fromQtKey(k));
    EXPECT_EQ(alnumQt, UsedMacModel::alnumCodes());

    // Keys the map has not (a keypad key, a media key) get codes of their own outside it.
    const quint16 keypad = KeyMap::fromEvdev(79);
    // A Qt key outside the map also gets a code of its own instead of colliding with a mapped one.
    const quint16 media = KeyMap::fromQtKey(Qt::Key_VolumeUp);
    EXPECT_FALSE(KeyMap::allKeyCodes().contains(keypad));
    EXPECT_FALSE(KeyMap::allKeyCodes().contains(media));
    // Two different unmapped keys must not share a code, or one could count for the other.
    EXPECT_NE(keypad, KeyMap::fromEvdev(80));
}

TEST(KeyMap, CountsOnlyTheMapsCodes)
{
    // Of these five, 49 (space) and 122 (F1) are on the map but not letters or digits, and the
    // keypad code is off the map. So 4 are tried and only 0 and 1 count as letters or digits.
    QSet<quint16> seen = {0, 1, 49, 122, KeyMap::fromEvdev(79)};
    EXPECT_EQ(KeyMap::triedCount(seen), 4);
    EXPECT_EQ(KeyMap::alnumCount(seen), 2);
    EXPECT_FALSE(KeyMap::allAlnumSeen(seen));
    EXPECT_TRUE(KeyMap::allAlnumSeen(UsedMacModel::alnumCodes()));
}

namespace {

MachineInfo machineOf(const char* model)
{
    MachineInfo m;
    m.modelIdentifier = QString::fromUtf8(model);
    return m;
}

// Linear search over every cap; nullopt when no cap carries the code, as for the right Ctrl.
std::optional<KeyCap> capOf(quint16 code)
{
    for (const QList<KeyCap>& row : KeyMap::keyRows()) {
        for (const KeyCap& key : row) {
            if (key.code == code)
                return key;
        }
    }
    return std::nullopt;
}

} // namespace

TEST(KeyMap, DeadLabelsFollowTheMapOrder)
{
    const MachineInfo mac = machineOf("MacBookPro18,3");
    // The codes are given as {49, 0} but A comes first: labels follow the map's order, not the
    // argument order.
    EXPECT_EQ(KeyMap::deadLabels({49, 0}, mac),
              (QStringList{QStringLiteral("A"), QStringLiteral("Phím cách")}));
    // Two different codes get the same label; on a machine whose model is not a Mac both read
    // Super instead.
    EXPECT_EQ(KeyMap::deadLabels({54, 55}, mac), (QStringList{QStringLiteral("⌘"), QStringLiteral("⌘")}));
    EXPECT_EQ(KeyMap::deadLabels({54, 55}, machineOf("XPS 13 9310")),
              (QStringList{QStringLiteral("Super"), QStringLiteral("Super")}));
    // No dead keys give an empty list, not one empty label.
    EXPECT_EQ(KeyMap::deadLabels({}, mac), QStringList());
}

// The key caps are labelled by the keys that light them: a Mac's Control, Option and Command arrive
// here as Ctrl, Alt and Super (the Linux input codes of a PC keyboard's keys too), so another
// machine's caps name those keys.
TEST(KeyMap, AnotherMachinesCapsNameTheKeysThatLightThem)
{
    const struct {
        quint32 evdev; // the key pressed
        const char* mac;
        const char* other;
    } cases[] = {
        {29, "⌃", "Ctrl"},   {56, "⌥", "Alt"}, {100, "⌥", "Alt"}, {125, "⌘", "Super"},
        {126, "⌘", "Super"}, {42, "⇧", "⇧"},   {58, "⇪", "⇪"},    {30, "A", "A"},
    };
    const struct {
        const char* model;
        bool mac;
    } machines[] = {{"MacBookPro18,3", true}, {"Mac14,2", true}, {"", false}, {"XPS 13 9310", false}};
    for (const auto& m : machines) {
        for (const auto& c : cases) {
            // The cap is found through fromEvdev, so each case checks translation and labelling
            // together.
            const std::optional<KeyCap> cap = capOf(KeyMap::fromEvdev(c.evdev));
            ASSERT_TRUE(cap.has_value()) << c.evdev;
            EXPECT_EQ(KeyMap::label(*cap, machineOf(m.model)), QString::fromUtf8(m.mac ? c.mac : c.other))
                << m.model << " " << c.evdev;
        }
    }
    // The right Ctrl has no cap on the Mac's map.
    EXPECT_FALSE(capOf(KeyMap::fromEvdev(97)).has_value());
}

// --- The model's keyboard and trackpad rules

namespace {

// All 36 letter and digit codes but one, to stop just short of completing the step.
QSet<quint16> alnumBut(quint16 missing)
{
    QSet<quint16> s = UsedMacModel::alnumCodes();
    s.remove(missing);
    return s;
}

} // namespace

TEST(KeyboardStep, PassesOnTheKeyThatCompletesTheLettersAndDigits)
{
    FakeMachine machine;
    ModelRig rig(machine);
    UsedMacModel& m = rig.model;
    for (quint16 code : alnumBut(0))
        m.recordKey(code);
    // An extra key that is not a letter or digit does not complete the set, so the result stays
    // none.
    m.recordKey(49); // the space bar is not required
    EXPECT_EQ(m.rec(UsedStep::keyboard).result, StepResult::none);
    m.recordKey(0);
    // The pass is set by the very recordKey call that completes the set.
    EXPECT_EQ(m.rec(UsedStep::keyboard).result, StepResult::pass);
}

TEST(KeyboardStep, AutomaticPassNeverOverridesOrFollowsADeadKey)
{
    struct Case {
        const char* name;
        std::function<void(UsedMacModel&)> before;
        StepResult expected;
    };
    // Each case sets a state before all 36 keys are typed; the result must be the one the state
    // implies, never an automatic pass.
    const Case cases[] = {
        {"user's fail kept",
         [](UsedMacModel& m) {
             m.setRecord(UsedStep::keyboard, {StepResult::fail, "x"});
         },
         StepResult::fail},
        {"user's skip kept",
         [](UsedMacModel& m) {
             m.setRecord(UsedStep::keyboard, {StepResult::skip, {}});
         },
         StepResult::skip},
        {"a dead key, result cleared by the user",
         [](UsedMacModel& m) {
             // A dead key blocks the automatic pass even after the user clears the step's result
             // to none.
             m.setDeadKeys({53});
             m.setRecord(UsedStep::keyboard, {StepResult::none, {}});
         },
         StepResult::none},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        ModelRig rig(machine);
        c.before(rig.model);
        // Every case types the same full set, so only the state set by `before` decides the
        // outcome.
        for (quint16 code : UsedMacModel::alnumCodes())
            rig.model.recordKey(code);
        EXPECT_EQ(rig.model.rec(UsedStep::keyboard).result, c.expected) << c.name;
    }
}

TEST(KeyboardStep, MarkDeadFailsTheStepAndListsTheDeadKeysInMapOrder)
{
    FakeMachine machine;
    ModelRig rig(machine);
    UsedMacModel& m = rig.model;
    // With no key selected, markDead does not even create a keyboard record.
    m.markDead(); // nothing selected: nothing happens
    EXPECT_TRUE(m.records().isEmpty());

    m.setNote(UsedStep::keyboard, QStringLiteral("typed by the user"));
    m.setKeysSeen({0, 1, 49});
    m.setSelKey(49);
    // Marking moves the selected key from keysSeen into deadKeys and clears the selection, as the
    // checks below show.
    m.markDead();
    m.setSelKey(0);
    m.markDead();
    EXPECT_EQ(m.deadKeys(), (QSet<quint16>{0, 49}));
    EXPECT_EQ(m.keysSeen(), QSet<quint16>{1});
    EXPECT_FALSE(m.selKey());
    // The dead keys are the checks' note; the user's words stay beside them.
    EXPECT_EQ(m.rec(UsedStep::keyboard).result, StepResult::fail);
    EXPECT_EQ(m.rec(UsedStep::keyboard).note, QStringLiteral("typed by the user"));
    // The check's part lists the dead keys in map order (A before space, though they were marked
    // the other way round), then " · " and the user's note.
    EXPECT_EQ(m.rec(UsedStep::keyboard).shownNote(),
              QStringLiteral("Phím liệt: A, Phím cách · typed by the user"));
    // The note names the keys as the map shows them: on another machine by the keys that light them.
    m.setSelKey(55);
    // The report is still the placeholder with no Mac model, so code 55 is named Super and falls
    // between A and space in map order.
    m.markDead();
    EXPECT_EQ(m.rec(UsedStep::keyboard).shownNote(),
              QStringLiteral("Phím liệt: A, Super, Phím cách · typed by the user"));
    HealthReport mac = HealthReport::placeholder();
    mac.machine.modelIdentifier = QStringLiteral("MacBookPro18,3");
    // Once the report names a Mac model, the note's labels are worked out again: 55 now reads ⌘,
    // and 54 is added as ⌘ too.
    m.setReport(mac, true);
    m.setSelKey(54);
    m.markDead();
    EXPECT_EQ(m.rec(UsedStep::keyboard).shownNote(),
              QStringLiteral("Phím liệt: A, ⌘, Phím cách, ⌘ · typed by the user"));

    // Starting over clears the map, not the step's result.
    m.setKeysSeen({});
    m.setDeadKeys({});
    // The keysSeen and deadKeys maps are now empty and the full set is typed, yet the fail stays.
    // The automatic pass never replaces an existing result.
    for (quint16 code : UsedMacModel::alnumCodes())
        m.recordKey(code);
    EXPECT_EQ(m.rec(UsedStep::keyboard).result, StepResult::fail);
}

TEST(TrackpadStep, PassesOnceTheFourRequiredActionsAreSeen)
{
    FakeMachine machine;
    ModelRig rig(machine);
    UsedMacModel& m = rig.model;
    // Pinch and force are not among the required actions, so these five leave the step without
    // scroll, one of the four needed.
    for (const char* a : {"pinch", "force", "click", "double", "right"})
        m.recordTrackpad(QString::fromLatin1(a));
    EXPECT_EQ(m.rec(UsedStep::trackpad).result, StepResult::none);
    m.recordTrackpad(QStringLiteral("scroll"));
    EXPECT_EQ(m.rec(UsedStep::trackpad).result, StepResult::pass);

    FakeMachine other;
    ModelRig kept(other);
    kept.model.setRecord(UsedStep::trackpad, {StepResult::fail, {}});
    kept.model.setTp({QStringLiteral("click"), QStringLiteral("double"), QStringLiteral("right"),
                      QStringLiteral("scroll")});
    // The fail set by the user stays even though the four required actions are already present.
    kept.model.recordTrackpad(QString()); // an event that added nothing still checks
    EXPECT_EQ(kept.model.rec(UsedStep::trackpad).result, StepResult::fail);

    FakeMachine late;
    ModelRig after(late);
    after.model.setTp({QStringLiteral("click"), QStringLiteral("double"), QStringLiteral("right"),
                       QStringLiteral("scroll")});
    after.model.recordTrackpad(QString());
    // The same four actions with no prior result pass as soon as any trackpad event triggers the
    // check.
    EXPECT_EQ(after.model.rec(UsedStep::trackpad).result, StepResult::pass);
}
