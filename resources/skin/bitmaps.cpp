/*
 * Draws the skin's bitmaps and finds them again by number. drawSkin walks kBitmapShapes and has
 * drawBitmap pick the drawing function for each entry; findBitmap searches the result. Sizes
 * passed here repeat those in kBitmapShapes, so a change to one needs the same change in the
 * other.
 */
#include "resources/skin/bitmaps.h"

#include "resources/skin/background.h"
#include "resources/skin/buttons.h"
#include "resources/skin/keyboard.h"
#include "resources/skin/knobs.h"
#include "resources/skin/sliders.h"

namespace skin {

namespace {

Surface drawBitmap(int which, Scale z) {
    switch (which) {
        case id::kBackground: return drawBackground(z);
        case id::kTallTrack: return verticalTrack(93, z);
        case id::kSliderHandle: return verticalHandle(z);
        case id::kKeysLower: return keysLower(z);
        case id::kKeysUpper: return keysUpper(z);
        case id::kHorizontalHandle: return horizontalHandle(z);
        case id::kTrackSymmetric: return horizontalTrack(z);
        case id::kLargeKnob: return knobTemplate(27, z);
        case id::kKnobDot: return knobDot(z);
        // 8 is the height of one frame; kBitmapShapes lists 16 for the two stacked frames.
        case id::kSyncButton: return textButton(23, 8, "SYNC", z);
        case id::kShortTrack: return verticalTrack(51, z);
        case id::kSmallKnob: return knobTemplate(22, z);
        // The falling and rising tracks use the same drawing as the symmetric one.
        case id::kTrackFalling: return horizontalTrack(z);
        case id::kTrackRising: return horizontalTrack(z);
        case id::kValueBox: return valueBox(z);
        case id::kLoadButton: return loadButton(z);
        case id::kHelpButton: return helpButton(z);
        case id::kRingModButton: return textButton(19, 8, "RM", z);
        case id::kMixButton: return textButton(19, 8, "MIX", z);
        case id::kFreqModButton: return textButton(19, 8, "FM", z);
        case id::kChainButton: return chainButton(z);
        case id::kNoteMarker: return noteMarker(z);
        // A table entry without a case here still gets its place in the skin, with an empty
        // surface.
        default: return Surface(0, 0);
    }
}

}  // namespace

std::vector<SkinBitmap> drawSkin(Scale scale) {
    std::vector<SkinBitmap> out;
    for (const BitmapShape& shape : kBitmapShapes) out.push_back({shape.id, drawBitmap(shape.id, scale).pixels()});
    return out;
}

// The result points into skin, so it is valid only while that vector lives unchanged.
const Pixmap* findBitmap(const std::vector<SkinBitmap>& skin, int which) {
    for (const SkinBitmap& b : skin)
        if (b.id == which) return &b.pixels;
    return nullptr;
}

}  // namespace skin
