// The fixed rules that turn a parameter's descriptor into its control: kind, bitmaps,
// rectangle and settings per kind.
#include <cmath>
#include <cstring>
#include <memory>

#include "core/params/param_desc.h"
#include "core/plugin/synth_effect.h"
#include "editor/hidden_value_control.h"
#include "editor/module_window.h"
#include "editor/param_info_text.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/kick_button.h"
#include "editor/toolkit/knob.h"
#include "editor/toolkit/on_off_button.h"
#include "editor/toolkit/option_menu.h"
#include "editor/toolkit/param_display.h"
#include "editor/toolkit/slider.h"
#include "editor/value_kick_button.h"
#include "core/params/catalogue/value_words.h"

namespace velmora {

namespace {

// The pixel column where the octave grid starts; with kOctaveWidth it gives a key's place within
// its octave.
constexpr int kKeyboardLeft = 72;
constexpr int kOctaveWidth = 72;
constexpr gui::CColor kDisplayText{44, 44, 44, 0}, kDisplayShadow{222, 222, 222, 0};
constexpr gui::CColor kControlBack{77, 77, 77, 0}, kControlFrame{211, 211, 211, 0};
// The menus' popup lists in the skin's colours: pale rows, the marked one lit like a switch.
constexpr gui::CColor kListBack{226, 222, 211, 0}, kListText{34, 34, 36, 0};
constexpr gui::CColor kListMarked{240, 160, 70, 0}, kListMarkedText{48, 26, 4, 0};

struct ButtonBitmap {
    const char* name;
    int id;
};
// Matched against the whole parameter name, so renaming a parameter means changing its entry here
// as well.
constexpr ButtonBitmap kButtonBitmaps[] = {
    {"synchronize", skin::kSyncButton}, {"view help", skin::kHelpButton},    {"sig mix", skin::kMixButton},
    {"ring mod", skin::kRingModButton}, {"freq mod", skin::kFreqModButton}, {"chain", skin::kChainButton},
};

// A name not in the table gives 0.
int buttonBitmapId(const char* name) {
    for (const ButtonBitmap& b : kButtonBitmaps)
        if (std::strcmp(name, b.name) == 0) return b.id;
    return 0;
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A missing bitmap counts as size 0, so the rectangles computed from it come out empty instead of
// failing.
int width(const gui::BitmapRef& b) { return b ? b->getWidth() : 0; }
int height(const gui::BitmapRef& b) { return b ? b->getHeight() : 0; }

// A background patch of a template at (x, y) and the rectangle it covers.
struct Patch {
    gui::BitmapRef bitmap;
    gui::CRect rect;
};
// The patch takes its size from the template, not from the descriptor. A missing template gives no
// bitmap and an empty rectangle at (x, y); with a template, the skin's background must be present,
// as it is dereferenced.
Patch patchAt(const Skin& skin, int templateId, int x, int y) {
    const gui::BitmapRef templ = skin.bitmap(templateId);
    if (!templ) return {nullptr, {x, y, x, y}};
    return {gui::backgroundPatch(*templ, *skin.background(), x, y), {x, y, x + templ->getWidth(), y + templ->getHeight()}};
}

// The option menu entries a parameter's name asks for.
void addMenuEntries(gui::COptionMenu& menu, const char* name) {
    // Only the start of the name counts, so numbered variants share a list. Each entry's tag is
    // its position in the name array; other names leave the menu empty.
    if (startsWith(name, "mod s"))
        for (int i = 0; i < kModSources; ++i) menu.addEntry(kSourceNames[i], i);
    else if (startsWith(name, "mod d"))
        for (int i = 0; i < kModDestinations; ++i) menu.addEntry(kDestinationNames[i], i);
}

// One wheel notch: a whole step where the value moves in steps (value boxes show whole
// numbers), else a hundredth of the range.
float wheelStepOf(const ParamDesc& d) {
    // The absolute value allows for parameters whose maximum lies below their minimum.
    const double range = std::fabs(double(d.maximum) - d.minimum);
    // The step is a fraction of the control's travel: a stepped range of 0 to 12 gives 1/12, about
    // 0.083, one whole value per notch. Requiring a range of at least 1 avoids a division by zero
    // and a step longer than the whole travel.
    if ((d.curve == kCurveSteps || d.kind == kValueBox) && range >= 1.0) return float(1.0 / range);
    return 0.01f;
}

bool turnsWithTheWheel(int kind) {
    return kind == kTallSlider || kind == kShortSlider || kind == kHorizontalSlider || kind == kLargeKnob ||
           kind == kSmallKnob || kind == kValueBox;
}

}  // namespace

// Builds the control for d.kind, writes its real size back into d, notes it in controls_ and gives
// it to the frame. The descriptor is therefore changed by the call, not just read.
void SynthEditor::addControl(int index, ParamDesc& d) {
    // Without a frame, or with an index or kind out of range, nothing happens. A new kind numbered
    // above kValueBox would be turned away here before reaching the switch.
    if (!frame_ || index < 0 || index >= kNumParams || d.kind < 0 || d.kind > kValueBox) return;
    const int x = d.x, y = d.y;
    std::unique_ptr<gui::CControl> control;

    switch (d.kind) {
        case kKeyUpper:
        case kKeyLower: {
            // Finds the key's column within its octave, which picks the part of the shared key
            // bitmap. The second remainder keeps the result positive left of the origin: x = 50
            // gives -22, then 50; x = 160 gives 88, then 16.
            const int offsetX = ((x - kKeyboardLeft) % kOctaveWidth + kOctaveWidth) % kOctaveWidth;
            control = std::make_unique<gui::CKickButton>(gui::CRect{x, y, x + d.width, y + d.height}, this, index,
                                                         d.height,
                                                         skin_.bitmap(d.kind == kKeyUpper ? skin::kKeysUpper : skin::kKeysLower),
                                                         gui::CPoint{offsetX, 0});
            break;
        }
        case kTallSlider:
        case kShortSlider: {
            const int track = d.kind == kTallSlider ? skin::kTallSliderTrack : skin::kShortSliderTrack;
            // The track begins four pixels above the descriptor's y, and the handle limits below
            // use the same shift; change them together.
            Patch patch = patchAt(skin_, track, x, y - 4);
            const gui::BitmapRef handle = skin_.bitmap(skin::kSliderHandle);
            // The limits are positions of the handle's top edge, so its height is taken off the
            // lower one. With y = 100, a track of 80 and a handle of 10, it moves from 96 to 166
            // and its bottom edge ends at 176, the track's end.
            control = std::make_unique<gui::CVerticalSlider>(patch.rect, this, index, y - 4,
                                                             y - 4 + patch.rect.height() - height(handle), handle,
                                                             patch.bitmap, gui::CPoint{}, gui::kBottom);
            break;
        }
        case kHorizontalSlider: {
            // Symmetry is tested first, so both -12 to 12 and 12 to -12 take the symmetric track.
            // Of the rest, 1 to 0 is falling and 0 to 1 is rising.
            const int track = d.minimum == -d.maximum   ? skin::kTrackSymmetric
                              : d.minimum > d.maximum ? skin::kTrackFalling
                                                      : skin::kTrackRising;
            Patch patch = patchAt(skin_, track, x - 4, y);
            const gui::BitmapRef handle = skin_.bitmap(skin::kHorizontalHandle);
            // The same reckoning as for the vertical sliders, with widths: the handle's left edge
            // stops one handle width before the track's end.
            control = std::make_unique<gui::CHorizontalSlider>(patch.rect, this, index, x - 4,
                                                               x - 4 + patch.rect.width() - width(handle), handle,
                                                               patch.bitmap, gui::CPoint{}, gui::kLeft);
            break;
        }
        case kNoteMarker:
        case kOnOffButton: {
            // A note marker without a bitmap of its own falls back to the button table by name, as
            // a plain button does from the start.
            gui::BitmapRef bitmap = d.kind == kNoteMarker ? skin_.noteMarker(d.name) : nullptr;
            if (!bitmap) bitmap = skin_.bitmap(buttonBitmapId(d.name));
            // The rectangle covers half the bitmap's height, so an image of 15 by 20 gives a
            // button of 15 by 10.
            control = std::make_unique<gui::COnOffButton>(
                gui::CRect{x, y, x + width(bitmap), y + height(bitmap) / 2}, this, index, bitmap);
            break;
        }
        case kLargeKnob:
        case kSmallKnob: {
            const bool large = d.kind == kLargeKnob;
            // The small knob's patch sits one pixel higher than the descriptor says.
            Patch patch = patchAt(skin_, large ? skin::kLargeKnob : skin::kSmallKnob, x, large ? y : y - 1);
            control = std::make_unique<gui::CKnob>(patch.rect, this, index, patch.bitmap,
                                                   skin_.bitmap(skin::kKnobHandle), gui::CPoint{});
            break;
        }
        case kInfoDisplay: {
            auto display = std::make_unique<gui::CParamDisplay>(gui::CRect{x, y, x + d.width, y + d.height},
                                                                skin_.background(), gui::kShadowText);
            // The background is the whole panel's picture, so the offset selects the part that
            // lies under this control.
            display->setBackOffset({x, y});
            display->setFont(3);
            display->setFontColor(kDisplayText);
            display->setShadowColor(kDisplayShadow);
            display->setBackColor(kControlBack);
            display->setFrameColor(kControlFrame);
            display->setHoriAlign(1);
            display->setStringConvert(paramInfoText, synth_);
            control = std::move(display);
            break;
        }
        case kModuleWindow: {
            // Width and height may be negative here, meaning the window extends left or up from
            // (x, y): x = 100 with width -40 covers 60 to 100.
            const gui::CRect r{std::min(x, x + d.width), std::min(y, y + d.height), std::max(x, x + d.width),
                               std::max(y, y + d.height)};
            control = std::make_unique<ModuleWindow>(r, *this, index, skin_.background());
            break;
        }
        case kOptionMenu: {
            auto menu = std::make_unique<gui::COptionMenu>(gui::CRect{x, y, x + d.width, y + d.height}, this, index,
                                                           skin_.background(), nullptr, gui::k3DIn);
            menu->setFont(5);
            menu->setFontColor(gui::kBlackCColor);
            menu->setBackColor(kControlBack);
            menu->setFrameColor(kControlFrame);
            menu->setBackOffset({x, y});
            menu->setListColors(kListBack, kListText, kListMarked, kListMarkedText);
            addMenuEntries(*menu, d.name);
            control = std::move(menu);
            break;
        }
        case kHiddenValue: control = std::make_unique<HiddenValueControl>(gui::CPoint{x, y}, this, index); break;
        case kLoadButton:
        case kValueBox: {
            const gui::BitmapRef bitmap = skin_.bitmap(d.kind == kLoadButton ? skin::kLoadButton : skin::kValueBox);
            // These two kinds have fixed sizes; the descriptor's width and height are not
            // consulted.
            const int w = d.kind == kLoadButton ? 15 : 23, h = d.kind == kLoadButton ? 10 : 8;
            control = std::make_unique<ValueKickButton>(gui::CRect{x, y, x + w, y + h}, *this, index, d.kind, bitmap);
            break;
        }
        // A kind without a case leaves the descriptor, controls_ and the frame untouched.
        default: return;
    }

    if (turnsWithTheWheel(d.kind)) control->setWheelStep(wheelStepOf(d));
    // Many kinds take their size from a bitmap, so it is read from the finished control, before
    // the move below empties the pointer.
    const gui::CRect size = control->getViewSize();
    d.width = size.width();
    d.height = size.height();
    // A plain pointer that does not own the control; it must be stored before ownership moves to
    // the frame.
    controls_[index] = control.get();
    frame_->addView(std::move(control));
}

}  // namespace velmora
