// The editor's bitmaps, built into the plug-in and numbered as Windows bitmap resources, at the
// editor's zoom: the background (kept from construction to destruction or the next change of
// zoom, with the editor's three grey lines drawn into it once) and the role bitmaps (loaded at
// open, released at close).
#pragma once

#include "editor/toolkit/bitmap.h"

namespace velmora {

namespace skin {
constexpr int kBackground = 128;
constexpr int kTallSliderTrack = 129, kSliderHandle = 130, kKeysLower = 131, kKeysUpper = 132;
constexpr int kHorizontalHandle = 133, kTrackSymmetric = 134, kLargeKnob = 135, kKnobHandle = 136;
constexpr int kSyncButton = 138, kShortSliderTrack = 139, kSmallKnob = 140, kTrackFalling = 141;
constexpr int kTrackRising = 142, kValueBox = 143, kLoadButton = 146, kHelpButton = 147;
constexpr int kRingModButton = 151, kMixButton = 152, kFreqModButton = 153, kChainButton = 154;
constexpr int kNoteMarker = 155;
constexpr int kFirst = 128, kLast = 155;
}  // namespace skin

class Skin {
public:
    explicit Skin(gui::Scale scale = {});

    gui::Scale scale() const { return scale_; }
    // Draws from the bitmaps of another zoom from now on: the background is replaced and the
    // role bitmaps are released.
    void setScale(gui::Scale scale);
    const gui::BitmapRef& background() const { return background_; }
    // Loads every role bitmap that is not loaded.
    void load();
    // Releases the role bitmaps (controls that still hold one keep it alive).
    void release();
    bool loaded() const { return loaded_; }
    // A role bitmap (or the background); null when it is not loaded or does not exist.
    gui::BitmapRef bitmap(int id) const;

    // A fresh copy of the note marker template with the marks of the marker named so
    // ("note ran…", "transpose", "note of …"); null for other names.
    gui::BitmapRef noteMarker(const char* name) const;

private:
    void loadBackground();

    gui::Scale scale_;
    gui::BitmapRef background_;
    gui::BitmapRef roles_[skin::kLast - skin::kFirst + 1];
    bool loaded_ = false;
};

// A skin bitmap at a zoom decoded from the plug-in's own files; null when it has none of that
// number.
gui::BitmapRef loadSkinBitmap(int id, gui::Scale scale = {});

}  // namespace velmora
