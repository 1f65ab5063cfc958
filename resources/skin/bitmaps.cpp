/*
 * Ties each resource number to the routine that draws it and builds the whole skin by walking
 * kBitmapShapes. The table supplies only the numbers; the sizes passed to the drawing routines are
 * written out here and have to agree with it.
 */
#include "resources/skin/bitmaps.h"

#include "resources/skin/background.h"
#include "resources/skin/buttons.h"
#include "resources/skin/keyboard.h"
#include "resources/skin/knobs.h"
#include "resources/skin/sliders.h"

namespace skin {

namespace {

// A number without a case yields a default Pixmap, so a new entry in kBitmapShapes needs a case
// here as well.
Pixmap drawBitmap(int which) {
    switch (which) {
        case id::kBackground: return drawBackground();
        case id::kTallTrack: return verticalTrack(93);
        case id::kSliderHandle: return verticalHandle();
        case id::kKeysLower: return keysLower();
        case id::kKeysUpper: return keysUpper();
        case id::kHorizontalHandle: return horizontalHandle();
        case id::kTrackSymmetric: return horizontalTrack();
        case id::kLargeKnob: return knobTemplate(27);
        case id::kKnobDot: return knobDot();
        // The height is that of one frame: two frames of 8 rows make the 16 listed in
        // kBitmapShapes.
        case id::kSyncButton: return textButton(23, 8, "SYNC");
        case id::kShortTrack: return verticalTrack(51);
        case id::kSmallKnob: return knobTemplate(22);
        case id::kTrackFalling: return horizontalTrack();
        case id::kTrackRising: return horizontalTrack();
        case id::kValueBox: return valueBox();
        case id::kLoadButton: return loadButton();
        case id::kHelpButton: return helpButton();
        case id::kRingModButton: return textButton(19, 8, "RM");
        case id::kMixButton: return textButton(19, 8, "MIX");
        case id::kFreqModButton: return textButton(19, 8, "FM");
        case id::kChainButton: return chainButton();
        case id::kNoteMarker: return noteMarker();
        default: return {};
    }
}

}  // namespace

std::vector<SkinBitmap> drawSkin() {
    std::vector<SkinBitmap> out;
    for (const BitmapShape& shape : kBitmapShapes) out.push_back({shape.id, drawBitmap(shape.id)});
    return out;
}

const Pixmap* findBitmap(const std::vector<SkinBitmap>& skin, int which) {
    // The result points into the caller's vector and is valid only while that vector is neither
    // changed nor destroyed.
    for (const SkinBitmap& b : skin)
        if (b.id == which) return &b.pixels;
    return nullptr;
}

}  // namespace skin
