// The editor's picture without a window: a host of ours asks for it with effVendorSpecific (50),
// index kEditorFrameCall and ptr an EditorFrameRequest. The plug-in opens the editor headless
// when it is closed, copies its frame as RGB (3 bytes per pixel, rows top to bottom) into rgb
// when capacity holds it, sets width and height, and answers 1; 0 when it cannot.
// With index kEditorZoomCall and value a percent (100, 150, 200) the editor takes that zoom as
// its menu would (kept as the user's choice; an open window resizes at the next idle) and the
// plug-in answers 1; 0 for other values.
#pragma once

#include <cstdint>

namespace velmora {

// 'VeFr', as the four-character codes of the host interface are packed.
constexpr int32_t kEditorFrameCall = int32_t((uint32_t('V') << 24) | (uint32_t('e') << 16) | (uint32_t('F') << 8) | uint32_t('r'));

// 'VeZm'.
constexpr int32_t kEditorZoomCall = int32_t((uint32_t('V') << 24) | (uint32_t('e') << 16) | (uint32_t('Z') << 8) | uint32_t('m'));

struct EditorFrameRequest {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* rgb = nullptr;
    int64_t capacity = 0;  // bytes at rgb
    // The zoom a closed editor draws its picture at, in percent (0: the editor's own).
    int32_t zoomPercent = 0;
};

}  // namespace velmora
