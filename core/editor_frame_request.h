// The editor's picture without a window: a host of ours asks for it with effVendorSpecific,
// index kEditorFrameCall and ptr an EditorFrameRequest. The plug-in opens the editor headless
// when it is closed, copies its frame as RGB (3 bytes per pixel, rows top to bottom) into rgb
// when capacity holds it, sets width and height, and answers 1; 0 when it cannot.
#pragma once

#include <cstdint>

#include "core/vst/aeffect.h"

namespace velmora {

constexpr int32_t kEditorFrameCall = vst::fourCC('V', 'e', 'F', 'r');

struct EditorFrameRequest {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* rgb = nullptr;
    int64_t capacity = 0;  // bytes at rgb
};

}  // namespace velmora
