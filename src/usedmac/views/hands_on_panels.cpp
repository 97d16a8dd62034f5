/*
 * Maps each hands-on step to a newly built panel parented to parent, or to nullptr for any other
 * step. Only the keyboard panel reads the health model. The speakers panel gets
 * model.handsOn().tone() plus the ok and muted text tones instead of the whole model.
 */
#include "usedmac/views/hands_on_panels.h"

#include "usedmac/hands_on_tests.h"
#include "usedmac/used_mac_model.h"
#include "usedmac/views/camera_panel.h"
#include "usedmac/views/display_panel.h"
#include "usedmac/views/keyboard_panel.h"
#include "usedmac/views/mic_panel.h"
#include "usedmac/views/ports_panel.h"
#include "usedmac/views/speaker_test_panel.h"
#include "usedmac/views/trackpad_panel.h"
#include "usedmac/views/used_colors.h"

QWidget* handsOnPanel(UsedStep step, UsedMacModel& model, const HealthModel& health, QWidget* parent)
{
    switch (step) {
    case UsedStep::display:
        return new DisplayPanel(model, parent);
    case UsedStep::keyboard:
        return new KeyboardPanel(model, health, parent);
    case UsedStep::trackpad:
        return new TrackpadPanel(model, parent);
    case UsedStep::ports:
        return new PortsPanel(model, parent);
    case UsedStep::speakers:
        return new SpeakerTestPanel(model.handsOn().tone(), UsedColors::okText(), Tone::mutedText(), parent);
    case UsedStep::mic:
        return new MicPanel(model, parent);
    case UsedStep::camera:
        return new CameraPanel(model, parent);
    // Steps without a hands-on panel land here, so callers must handle nullptr.
    default:
        return nullptr;
    }
}
