// The editor's bitmaps by resource number: their sizes and frames, and the drawing of all of them.
#pragma once

#include <vector>

#include "resources/skin/canvas.h"

namespace skin {

namespace id {
constexpr int kBackground = 128, kTallTrack = 129, kSliderHandle = 130, kKeysLower = 131, kKeysUpper = 132;
constexpr int kHorizontalHandle = 133, kTrackSymmetric = 134, kLargeKnob = 135, kKnobDot = 136;
constexpr int kSyncButton = 138, kShortTrack = 139, kSmallKnob = 140, kTrackFalling = 141, kTrackRising = 142;
constexpr int kValueBox = 143, kLoadButton = 146, kHelpButton = 147, kRingModButton = 151, kMixButton = 152;
constexpr int kFreqModButton = 153, kChainButton = 154, kNoteMarker = 155;
}  // namespace id

// What the editor expects of each bitmap: its whole size and how many frames are stacked in it.
struct BitmapShape {
    int id;
    int width, height;
    int frames;
};
constexpr BitmapShape kBitmapShapes[] = {
    {id::kBackground, 647, 429, 1},   {id::kTallTrack, 18, 93, 1},        {id::kSliderHandle, 18, 9, 1},
    {id::kKeysLower, 72, 44, 2},      {id::kKeysUpper, 72, 68, 2},        {id::kHorizontalHandle, 9, 13, 1},
    {id::kTrackSymmetric, 45, 14, 1}, {id::kLargeKnob, 27, 27, 1},        {id::kKnobDot, 5, 5, 1},
    {id::kSyncButton, 23, 16, 2},     {id::kShortTrack, 18, 51, 1},       {id::kSmallKnob, 22, 22, 1},
    {id::kTrackFalling, 45, 14, 1},   {id::kTrackRising, 45, 14, 1},      {id::kValueBox, 23, 16, 2},
    {id::kLoadButton, 15, 20, 2},     {id::kHelpButton, 14, 36, 2},       {id::kRingModButton, 19, 16, 2},
    {id::kMixButton, 19, 16, 2},      {id::kFreqModButton, 19, 16, 2},    {id::kChainButton, 13, 26, 2},
    {id::kNoteMarker, 12, 14, 2},
};

struct SkinBitmap {
    int id;
    Pixmap pixels;
};

// Every bitmap of the skin at a zoom (device pixels), in the order of kBitmapShapes.
std::vector<SkinBitmap> drawSkin(Scale scale = {});
// The device size a bitmap of that shape has at a zoom: every frame on whole device rows.
constexpr int deviceWidth(const BitmapShape& shape, Scale scale) { return scale.px(shape.width); }
constexpr int deviceHeight(const BitmapShape& shape, Scale scale) {
    return shape.frames * scale.px(shape.height / shape.frames);
}
// The bitmap of that number in a drawn skin; null when it is missing.
const Pixmap* findBitmap(const std::vector<SkinBitmap>& skin, int id);

}  // namespace skin
