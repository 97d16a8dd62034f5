/*
 * Checks the hands-on step panels that sit in the used-Mac checklist: which steps get a panel, and
 * how each panel's texts, buttons and meters follow the shared UsedMacModel. PanelRig builds the
 * model on a fake machine, with fake devices in place of the microphone, camera and audio output.
 * Hosted puts a panel in a host of a fixed width, so layout-dependent values such as key rects and
 * meter ends are real. The Render tests draw every panel in four looks at two widths, then check
 * that no text is clipped, overlapped or left untranslated.
 */
#include "../hands_on_fakes.h"
#include "../used_mac_fakes.h"
#include "views_support.h"

#include "health/health_model.h"
#include "kit/views/camera_preview.h"
#include "kit/views/green_button.h"
#include "kit/views/notice.h"
#include "kit/views/pill.h"
#include "kit/views/rows.h"
#include "kit/views/text_label.h"
#include "kit/views/underlay.h"
#include "usedmac/key_map.h"
#include "usedmac/tone_gen.h"
#include "usedmac/views/camera_panel.h"
#include "usedmac/views/color_test_widget.h"
#include "usedmac/views/hands_on_panels.h"
#include "usedmac/views/keyboard_map.h"
#include "usedmac/views/keyboard_panel.h"
#include "usedmac/views/level_bars.h"
#include "usedmac/views/mic_panel.h"
#include "usedmac/views/ports_panel.h"
#include "usedmac/views/speaker_test_panel.h"
#include "usedmac/views/trackpad_panel.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Fixture shared by the panel tests; field order matters because the model is built from the
// machine's readers, so the machine must be declared before it.
struct PanelRig {
    FakeMachine machine;
    FakeDevices fakes;
    UsedMacModel model{machine.readers()};
    // Both the starting report and the rescan result are placeholders, so health never reports a
    // real machine unless a test builds its own HealthModel.
    HealthModel health{HealthReport::placeholder(), [] { return HealthReport::placeholder(); }};
    // The hands-on part of the model uses the fake devices, so starting the mic, camera or tone
    // never touches real hardware.
    PanelRig() { model.handsOn().setDevices(fakes.devices()); }
};

// A panel in a host at the given width, shown and laid out.
struct Hosted {
    QWidget host;
    QWidget* panel;

    Hosted(QWidget* p, int width) : panel(p)
    {
        // The host is prepared by Underlay before any layout is added to it.
        Underlay::makeHost(&host);
        auto* column = new QVBoxLayout(&host);
        // With zero margins the panel gets the host's full width, so the width passed in is the
        // width the panel is laid out at.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(panel);
        // The stretch keeps the panel at its natural height at the top instead of filling the
        // 800-pixel host.
        column->addStretch(1);
        host.resize(width, 800);
        host.show();
        // Lets the pending layout and paint events run, so sizes and visibility are final before
        // the test reads them.
        settle();
    }
};

} // namespace

TEST(HandsOnPanels, OnlyTheSevenHandsOnStepsHaveOne)
{
    PanelRig r;
    QWidget parent;
    QSet<UsedStep> with;
    for (UsedStep step : UsedSteps::allCases()) {
        // handsOnPanel returns null for steps without a hands-on panel; any panel it does return
        // must be parented to the given widget.
        if (QWidget* panel = handsOnPanel(step, r.model, r.health, &parent)) {
            EXPECT_EQ(panel->parentWidget(), &parent);
            with.insert(step);
        }
    }
    EXPECT_EQ(with, (QSet<UsedStep>{UsedStep::display, UsedStep::keyboard, UsedStep::trackpad,
                                    UsedStep::ports, UsedStep::speakers, UsedStep::mic, UsedStep::camera}));
}

TEST(KeyboardPanel, CountersFollowTheKeysAndTheSelection)
{
    PanelRig r;
    auto* panel = new KeyboardPanel(r.model, r.health);
    Hosted h(panel, 430);
    EXPECT_EQ(panel->counter()->text(), QStringLiteral("Đã thử 0/77 phím"));
    EXPECT_FALSE(panel->deadButton()->isEnabled());

    // Every alphanumeric key except code 0, plus 49 and a key off the map: 35 of the 36
    // alphanumeric keys, 36 counted in all, because the off-map key is ignored.
    QSet<quint16> seen = UsedMacModel::alnumCodes();
    seen.remove(0);
    seen.insert(49);
    seen.insert(KeyMap::fromEvdev(79)); // off the map: not counted
    r.model.setKeysSeen(seen);
    settle();
    EXPECT_EQ(panel->counter()->text(), QStringLiteral("Đã thử 36/77 phím"));
    EXPECT_EQ(panel->alnumLine()->text(), QStringLiteral("Phím chữ và số: 35/36 — còn 1 phím viền cam"));
    EXPECT_NEAR(panel->alnumFraction(), 35.0 / 36, 1e-9);

    // A click on a key selects it, a second click unselects it; the dead button follows.
    const QPoint onA = panel->map()->keyRect(0).center().toPoint();
    // keyRect gives the cap's rect in the map's coordinates, so its centre lands a click on key 0.
    QTest::mouseClick(panel->map(), Qt::LeftButton, {}, onA);
    EXPECT_EQ(r.model.selKey(), std::optional<quint16>(0));
    settle();
    EXPECT_TRUE(panel->deadButton()->isEnabled());
    QTest::mouseClick(panel->map(), Qt::LeftButton, {}, onA);
    EXPECT_FALSE(r.model.selKey());

    // With all 36 alphanumeric keys seen, the alphanumeric line switches to its complete form.
    r.model.setKeysSeen(UsedMacModel::alnumCodes());
    settle();
    EXPECT_EQ(panel->alnumLine()->text(), QStringLiteral("Đủ mọi phím chữ và số ✓"));

    // The dead button works on the model's selected key, so a key must be selected first; marking
    // it dead fails the keyboard step.
    r.model.setSelKey(1);
    settle();
    panel->deadButton()->click();
    EXPECT_EQ(r.model.rec(UsedStep::keyboard).result, StepResult::fail);
    settle();
    // All 36 keys were seen, but after key 1 is marked dead only 35 are counted as tried.
    EXPECT_EQ(panel->counter()->text(), QStringLiteral("Đã thử 35/77 phím"));

    // Start over clears the map only.
    panel->resetButton()->click();
    // Start over empties both the seen and the dead keys, but the step keeps its fail result.
    EXPECT_TRUE(r.model.keysSeen().isEmpty());
    EXPECT_TRUE(r.model.deadKeys().isEmpty());
    EXPECT_EQ(r.model.rec(UsedStep::keyboard).result, StepResult::fail);
}

TEST(KeyboardPanel, TheStartOverButtonIsNoRedoInEnglish)
{
    // The language is a global setting, so it is switched back at the end to keep the other tests
    // in Vietnamese.
    Lang::setEn(true);
    PanelRig r;
    auto* panel = new KeyboardPanel(r.model, r.health);
    Hosted h(panel, 430);
    renderAndSave(&h.host, QStringLiteral("keyboard-panel-en"));
    EXPECT_EQ(panel->resetButton()->title(), QStringLiteral("Start over"));
    Lang::setEn(false);
}

// On a Mac the caps are the Mac's; elsewhere the modifiers are named by the keys that light them,
// and every label fits its cap. The map follows the machine once it is read.
TEST(KeyboardMap, TheCapsNameTheKeysOfTheMachine)
{
    HealthReport mac = HealthReport::placeholder();
    mac.machine.modelIdentifier = QStringLiteral("MacBookPro18,3");
    PanelRig r;
    // The first report is a placeholder and the rescan returns a report whose model identifier is
    // a Mac's, so one panel can be checked before and after the machine is known.
    HealthModel health(HealthReport::placeholder(), [mac] { return mac; });
    auto* panel = new KeyboardPanel(r.model, health);
    Hosted h(panel, 454);
    // Each label in the font it is drawn in keeps clear of its cap's edges.
    const auto capsFit = [&] {
        QStringList cut;
        for (const QList<KeyCap>& row : KeyMap::keyRows()) {
            for (const KeyCap& key : row) {
                const QString label = panel->map()->labelOf(key.code);
                // keyRect is in scaled widget coordinates, so dividing by scale gives the cap's
                // width in the units its font is measured in.
                const qreal cap = panel->map()->keyRect(key.code).width() / panel->map()->scale();
                // A label counts as cut when its advance leaves less than 6 units of clearance,
                // about 3 on each side.
                if (QFontMetricsF(KeyboardMap::labelFont(label, cap)).horizontalAdvance(label) > cap - 6)
                    cut << label;
            }
        }
        return cut;
    };
    // Control, left Option, both Commands, right Option.
    const auto modifiers = [&] {
        QStringList out;
        for (quint16 code : {59, 58, 55, 54, 61})
            out << panel->map()->labelOf(code);
        return out;
    };
    EXPECT_EQ(modifiers(),
              (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Super"),
                           QStringLiteral("Super"), QStringLiteral("Alt")}));
    EXPECT_EQ(capsFit(), QStringList());
    renderAndSave(panel->map(), QStringLiteral("keyboard-map-other"));

    health.rescan();
    // The rescan finishes asynchronously; the wait gives up after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !health.isPlaceholder(); }, 5000));
    settle();
    EXPECT_EQ(modifiers(), (QStringList{QStringLiteral("⌃"), QStringLiteral("⌥"), QStringLiteral("⌘"),
                                        QStringLiteral("⌘"), QStringLiteral("⌥")}));
    EXPECT_EQ(capsFit(), QStringList());
    renderAndSave(panel->map(), QStringLiteral("keyboard-map-mac"));
}

TEST(KeyboardMap, ScalesDownToFitAndNeverCutsAKey)
{
    const QSizeF natural = KeyboardMap::naturalSize();
    // The map's unscaled size; a width of 300 must give a scale of 300 / 454.2, about 0.66.
    EXPECT_NEAR(natural.width(), 454.2, 0.01);
    EXPECT_NEAR(natural.height(), 168, 0.01);
    for (int width : {300, 430, 454, 600}) {
        KeyboardMap map;
        // Each map is sized with heightForWidth, so every key rect must stay inside that rect at
        // every width.
        map.resize(width, map.heightForWidth(width));
        const QRectF bounds = map.rect();
        for (const QList<KeyCap>& row : KeyMap::keyRows()) {
            for (const KeyCap& key : row) {
                const QRectF r = map.keyRect(key.code);
                EXPECT_TRUE(bounds.contains(r)) << width << " " << key.code;
            }
        }
        // The map scales down to narrower widths but never above 1, so at 600 it stays at its
        // natural size.
        EXPECT_NEAR(map.scale(), std::min(1.0, width / natural.width()), 1e-9);
    }
}

TEST(TrackpadPanel, PillsTickTheActionsSeen)
{
    PanelRig r;
    auto* panel = new TrackpadPanel(r.model);
    Hosted h(panel, 430);
    ASSERT_EQ(panel->pills().size(), 6);
    // Only the double-click and Force Click actions are marked seen, so exactly those two pills
    // show a tick and the ok level.
    r.model.setTp({QStringLiteral("double"), QStringLiteral("force")});
    settle();
    const QStringList expected = {
        QStringLiteral("○ Bấm"),         QStringLiteral("✓ Bấm đúp"), QStringLiteral("○ Bấm chuột phải"),
        QStringLiteral("○ Cuộn 2 ngón"), QStringLiteral("○ Chụm/mở"), QStringLiteral("✓ Force Click")};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(panel->pills()[i]->text(), expected[i]);
        EXPECT_EQ(panel->pills()[i]->level(),
                  expected[i].startsWith(QStringLiteral("✓")) ? Level::ok : Level::warn);
    }
}

TEST(PortsPanel, ShowsTheChargerTheCountAndTheNewDevices)
{
    PanelRig r;
    // Starting with no USB devices sets the baseline, so every device that appears later counts as
    // newly found.
    r.machine.usb = {};
    r.model.refreshPorts(); // the baseline: nothing attached
    auto* panel = new PortsPanel(r.model);
    Hosted h(panel, 430);
    EXPECT_EQ(panel->rows()->count(), 2);
    EXPECT_EQ(static_cast<TextLabel*>(panel->rows()->valueAt(1))->text(), QStringLiteral("0"));
    EXPECT_FALSE(panel->notice()->isVisible());
    EXPECT_EQ(panel->devices()->text(), QStringLiteral("Chưa thấy thiết bị USB ngoài."));

    // Duplicate names are both listed, in the notice and in the device line, and both count toward
    // the total of 2.
    r.machine.usb = {QStringLiteral("USB Flash"), QStringLiteral("USB Flash")};
    r.model.refreshPorts();
    settle();
    EXPECT_TRUE(panel->notice()->isVisible());
    EXPECT_EQ(panel->notice()->label()->text(), QStringLiteral("Vừa phát hiện: USB Flash, USB Flash"));
    EXPECT_EQ(panel->devices()->text(), QStringLiteral("USB Flash · USB Flash"));
    EXPECT_EQ(static_cast<TextLabel*>(panel->rows()->valueAt(1))->text(), QStringLiteral("2"));
}

TEST(MicPanel, TheButtonFollowsTheEngineAndTheMeterTheLevel)
{
    PanelRig r;
    auto* panel = new MicPanel(r.model);
    Hosted h(panel, 430);
    EXPECT_EQ(panel->button()->title(), QStringLiteral("Bật micro"));
    EXPECT_FALSE(panel->status()->isVisible());

    panel->button()->click();
    settle();
    EXPECT_TRUE(r.model.micRunning());
    EXPECT_EQ(panel->button()->title(), QStringLiteral("Tắt micro"));
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Đang nghe… hãy nói vào máy."));

    struct Case {
        float level;
        qreal end; // as a fraction of the width
    };
    MicMeter* meter = panel->meter();
    // The meter's level end is level times width: 0.6 at a width of 430 ends at 258.
    for (const Case& c : {Case{0.6F, 0.6}, Case{0.0F, 0.0}, Case{1.0F, 1.0}}) {
        r.model.setMicLevel(c.level);
        settle();
        EXPECT_NEAR(meter->levelEnd(), meter->width() * c.end, 1e-3);
    }
    // After levels of 0.6, 0 and 1, the mark starts at 0.6 of the width.
    EXPECT_NEAR(meter->markStart(), meter->width() * 0.6, 1e-6);

    panel->button()->click();
    settle();
    EXPECT_EQ(panel->button()->title(), QStringLiteral("Bật micro"));
    // Stopping the mic sets the meter's level back to zero.
    EXPECT_EQ(meter->level(), 0.0F);
}

TEST(CameraPanel, ThePreviewShowsWhileTheCameraRuns)
{
    PanelRig r;
    auto* panel = new CameraPanel(r.model);
    Hosted h(panel, 600);
    EXPECT_EQ(panel->preview(), nullptr);
    panel->button()->click();
    settle();
    ASSERT_NE(panel->preview(), nullptr);
    EXPECT_EQ(panel->button()->title(), QStringLiteral("Tắt camera"));
    // The preview is at most 420 wide and exactly 240 high in a 600-wide host.
    EXPECT_LE(panel->preview()->width(), 420);
    EXPECT_EQ(panel->preview()->height(), 240);
    // The picture is the test's own capture.
    EXPECT_EQ(panel->preview()->sink(), r.model.handsOn().camera().sink());

    // No settle follows: the preview has to be gone as soon as the click returns.
    panel->button()->click(); // hides the picture at once
    EXPECT_EQ(panel->preview(), nullptr);
    EXPECT_EQ(panel->button()->title(), QStringLiteral("Bật camera"));
    EXPECT_FALSE(r.fakes.camera->active);

    // With no camera, starting it leaves no preview and shows the status line instead.
    r.fakes.hasCamera = false;
    panel->button()->click();
    settle();
    EXPECT_EQ(panel->preview(), nullptr);
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Không thấy camera nào trên máy này."));
}

TEST(SpeakerTestPanel, ButtonsPlayTheSidesAndStopShowsOnlyWhilePlaying)
{
    PanelRig r;
    ToneGen& tone = r.model.handsOn().tone();
    // This panel is built from the tone generator and two colours rather than from the model, so
    // the test plays through the model's own ToneGen.
    auto* panel = new SpeakerTestPanel(tone, Theme::green(), Tone::mutedText());
    Hosted h(panel, 430);
    EXPECT_FALSE(panel->stopButton()->isVisible());
    panel->rightButton()->click();
    settle();
    EXPECT_EQ(tone.playing(), SpeakerSide::right);
    EXPECT_TRUE(panel->stopButton()->isVisible());
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Đang phát: chỉ loa PHẢI — 3 nốt chuông cao"));
    panel->stopButton()->click();
    settle();
    EXPECT_FALSE(tone.playing());
    EXPECT_FALSE(panel->stopButton()->isVisible());

    // With the fake output's format set to one channel, playing both sides shows a message instead
    // of separate left and right sound.
    r.fakes.output->format = AudioOutput::Format{1, 48000};
    panel->bothButton()->click();
    settle();
    EXPECT_TRUE(panel->message()->isVisible());
    EXPECT_EQ(panel->message()->text(), QStringLiteral("Loa này chỉ có 1 kênh, không tách trái/phải được"));
}

TEST(LevelBars, BarsFollowTheWidthAndShrinkToDotsAtZero)
{
    struct Case {
        qreal width;
        int bars;
    };
    // At level zero each bar is a 3-pixel dot; the width sets how many bars there are, from 22 at
    // 200 down to 8 at both 40 and 72.
    for (const Case& c : {Case{200, 22}, Case{40, 8}, Case{72, 8}, Case{81, 9}}) {
        const QList<QRectF> bars = LevelBars::bars(QSizeF(c.width, 44), 0);
        EXPECT_EQ(bars.size(), c.bars) << c.width;
        for (const QRectF& b : bars)
            EXPECT_DOUBLE_EQ(b.height(), 3);
    }
    // At full level the bars' heights range from 35% of the 44-pixel height up to the full height,
    // and none runs past the right edge.
    for (const QRectF& b : LevelBars::bars(QSizeF(200, 44), 1)) {
        EXPECT_LE(b.height(), 44);
        EXPECT_GE(b.height(), 44 * 0.35 - 1e-9);
        EXPECT_LE(b.right(), 200 + 1e-9);
    }
}

// --- The colour test window

TEST(ColorTestWidget, EveryWayOfClosingShowsThePointerAgain)
{
    struct Case {
        const char* name;
        // Each case closes the window its own way; the checks after it are the same for all.
        std::function<void(ColorTestWidget*, ColorTestWindow&)> close;
    };
    // keyClick takes a Qt::Key, so the int is cast back.
    const auto keyTo = [](QWidget* w, int k) { QTest::keyClick(w, static_cast<Qt::Key>(k)); };
    const Case cases[] = {
        {"Esc", [&](ColorTestWidget* w, ColorTestWindow&) { keyTo(w, Qt::Key_Escape); }},
        {"right click", [](ColorTestWidget* w, ColorTestWindow&) { QTest::mouseClick(w, Qt::RightButton); }},
        {"six clicks",
         [](ColorTestWidget* w, ColorTestWindow&) {
             for (int i = 0; i < 6; ++i)
                 QTest::mouseClick(w, Qt::LeftButton);
         }},
        {"window closed", [](ColorTestWidget* w, ColorTestWindow&) { w->close(); }},
        {"leaving the checklist", [](ColorTestWidget*, ColorTestWindow& reg) { reg.closeCurrent(); }},
    };
    for (const Case& c : cases) {
        ColorTestWindow registry;
        ColorTestWidget* w = ColorTestWidget::show(registry);
        ASSERT_NE(w, nullptr) << c.name;
        // The QPointer turns null once the widget is deleted, which shows the widget is destroyed
        // on close and not just hidden.
        QPointer<ColorTestWidget> alive(w);
        EXPECT_TRUE(registry.isOpen());
        // While the colour window is open, an override cursor is set on the application.
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(w->color(), QColor(255, 0, 0));
        c.close(w, registry);
        EXPECT_FALSE(registry.isOpen()) << c.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
        // Closing again through the registry must not pop the override cursor a second time.
        registry.closeCurrent(); // a second close changes nothing
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
        // The widget is deleted by a deferred delete, so the posted events are flushed before
        // checking it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << c.name;
    }
}

TEST(ColorTestWidget, WalksTheFiveColoursAndOpensOnlyOnce)
{
    ColorTestWindow registry;
    ColorTestWidget* w = ColorTestWidget::show(registry);
    ASSERT_NE(w, nullptr);
    // While a window is open, show refuses to open another and returns null.
    EXPECT_EQ(ColorTestWidget::show(registry), nullptr); // a second press
    // Either check is enough, since a platform may report the full-screen window only through its
    // geometry.
    EXPECT_TRUE(w->isFullScreen() || w->geometry() == QGuiApplication::primaryScreen()->geometry());
    QList<QColor> shown = {w->color()};
    for (int i = 0; i < 4; ++i) {
        // Right and Space both move on to the next colour; alternating them covers both keys.
        QTest::keyClick(w, i % 2 ? Qt::Key_Space : Qt::Key_Right);
        shown.append(w->color());
    }
    EXPECT_EQ(shown, ColorTestWidget::colors());
    // After the fifth colour, any other key closes the window.
    QTest::keyClick(w, Qt::Key_A); // past black: closed
    EXPECT_FALSE(registry.isOpen());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Esc at the first colour, then the next opening starts on red again.
    ColorTestWidget* again = ColorTestWidget::show(registry);
    ASSERT_NE(again, nullptr);
    // A new window starts at the first colour again.
    EXPECT_EQ(again->index(), 0);
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DisplayPanel, TheStartButtonOpensTheModelsColourTest)
{
    PanelRig r;
    // The display panel is built without a parent here; Hosted's layout adopts it.
    QWidget* panel = handsOnPanel(UsedStep::display, r.model, r.health, nullptr);
    Hosted h(panel, 430);
    auto* start = panel->findChild<GreenButton*>();
    ASSERT_NE(start, nullptr);
    start->click();
    // Two clicks still leave just one colour window open, because show refuses a second one.
    start->click();
    EXPECT_TRUE(r.model.colorTestWindow().isOpen());
    r.model.colorTestWindow().closeCurrent();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- Rendered at the card's width

namespace {

// Each panel with its busiest texts.
void fill(PanelRig& r, UsedStep step)
{
    // Sets up the model so each panel shows its longest texts and all its parts before it is
    // built.
    switch (step) {
    case UsedStep::keyboard: {
        QSet<quint16> seen = UsedMacModel::alnumCodes();
        // Like the keyboard test: 35 of 36 alphanumeric keys plus 49, with key 53 dead and key 12
        // selected.
        seen.remove(0);
        seen.insert(49);
        r.model.setKeysSeen(seen);
        r.model.setDeadKeys({53});
        r.model.setSelKey(12);
        break;
    }
    case UsedStep::trackpad:
        r.model.setTp({QStringLiteral("click"), QStringLiteral("scroll")});
        break;
    case UsedStep::ports:
        // A refresh with no devices sets the baseline first, so both devices of the second refresh
        // appear as new.
        r.machine.usb = {};
        r.model.refreshPorts();
        r.machine.usb = {QStringLiteral("Kingston DataTraveler 3.0"), QStringLiteral("USB Receiver")};
        r.machine.adapter = AdapterReading{};
        r.model.refreshPorts();
        break;
    case UsedStep::speakers:
        r.model.handsOn().tone().play(SpeakerSide::both); // the longest status line and the stop button
        break;
    case UsedStep::mic:
        r.model.handsOn().startMic();
        // The fake microphone's box and the model are both set to 0.45, so the meter shows that
        // level.
        r.fakes.mic->box->v.store(0.45F);
        r.model.setMicLevel(0.45F);
        // Sets the mic state to the model's longest status line, which is also the no-microphone
        // message.
        r.model.setMicState(
            L("Không thấy micro nào trên máy này (máy để bàn thường không có micro tích hợp)."));
        break;
    case UsedStep::camera:
        r.model.handsOn().startCamera();
        r.model.setCamState(
            L("Đã nhận khung hình — đã tự đánh dấu Đạt. Nhìn lại: hình mờ hoặc có sọc thì bấm Lỗi."));
        break;
    default:
        break;
    }
}

// Every panel at the card's width at the minimum window size and wider, with its busiest texts.
void renderPanels(const Look& look)
{
    const UsedStep steps[] = {UsedStep::display,  UsedStep::keyboard, UsedStep::trackpad, UsedStep::ports,
                              UsedStep::speakers, UsedStep::mic,      UsedStep::camera};
    useLook(look.dark, look.english);
    for (UsedStep step : steps) {
        for (int width : {430, 700}) {
            // Each step and width gets a fresh rig, so no state carries over from one rendering to
            // the next.
            PanelRig r;
            fill(r, step);
            QWidget* panel = handsOnPanel(step, r.model, r.health, nullptr);
            Hosted h(panel, width);
            // The host is resized to the height the layout needs at that width, so the image has
            // no empty space below the panel.
            h.host.resize(width, h.host.layout()->totalHeightForWidth(width));
            settle();
            const QString name =
                QStringLiteral("handson-%1-%2-%3").arg(UsedSteps::icon(step), look.name()).arg(width);
            renderAndSave(&h.host, name);
            const std::string what = name.toStdString();
            EXPECT_EQ(clippedTexts(&h.host), QStringList()) << what;
            EXPECT_EQ(overlappingTexts(&h.host), QStringList()) << what;
            if (look.english) {
                EXPECT_EQ(vietnameseTexts(&h.host), QStringList()) << what;
            }
            for (QWidget* child : h.host.findChildren<QWidget*>()) {
                // Only widgets drawn inside the host window are checked; popups and other
                // top-level windows are skipped.
                if (child->isVisible() && child->window() == &h.host) {
                    const QRect r(child->mapTo(&h.host, QPoint()), child->size());
                    // A visible child whose right edge passes width - 1 would spill past the card.
                    EXPECT_LE(r.right(), width - 1) << what << " " << child->metaObject()->className();
                }
            }
        }
    }
    useLook(false, false);
}

} // namespace

TEST(Render, HandsOnPanelsLightVietnamese)
{
    // kLooks is indexed as light and dark Vietnamese, then light and dark English.
    renderPanels(kLooks[0]);
}
TEST(Render, HandsOnPanelsDarkVietnamese)
{
    renderPanels(kLooks[1]);
}
TEST(Render, HandsOnPanelsLightEnglish)
{
    renderPanels(kLooks[2]);
}
TEST(Render, HandsOnPanelsDarkEnglish)
{
    renderPanels(kLooks[3]);
}

// Without the devices (as in CI) the machine's own paths run and end in their status lines; a
// device that exists is never opened here.
TEST(HandsOnTests, WithoutDevicesTheMachinesOwnPathsEndInTheirStatusLines)
{
    FakeMachine machine;
    // The model has no device fakes set, so startMic, startCamera and play use the machine's own
    // devices.
    UsedMacModel model(machine.readers()); // the machine's own devices
    // Each path runs only when the matching device is missing, so a real device is never opened.
    if (!systemHasMicrophone()) {
        model.handsOn().startMic();
        EXPECT_EQ(
            model.micState(),
            QStringLiteral("Không thấy micro nào trên máy này (máy để bàn thường không có micro tích hợp)."));
        EXPECT_FALSE(model.micRunning());
    }
    if (!systemHasCamera()) {
        model.handsOn().startCamera();
        EXPECT_EQ(model.camState(), QStringLiteral("Không thấy camera nào trên máy này."));
        EXPECT_FALSE(model.camOn());
    }
    if (!systemAudioOutput()->preferredFormat()) {
        model.handsOn().tone().play(SpeakerSide::left);
        EXPECT_EQ(model.handsOn().tone().message(),
                  QStringLiteral("Không phát được âm thanh: không có thiết bị phát âm thanh"));
        EXPECT_FALSE(model.handsOn().tone().playing());
    }
    // Leaving the camera step stops anything the start calls may have left running.
    model.leave(UsedStep::camera);
}
