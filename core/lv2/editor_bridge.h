// What the UI binary reaches through LV2's instance access: the plug-in instance's editor and
// the parameter changes the plug-in made itself (the editor, MIDI controllers), which the UI
// hands to the host as port writes. Plain functions, so the UI binary holds none of the
// instrument's code and both binaries share this one record.
#pragma once

#include <cstdint>

namespace velmora::lv2 {

constexpr uint32_t kEditorBridgeMagic = 0x564C4D42;  // "VLMB"

struct EditorBridge {
    uint32_t magic = kEditorBridgeMagic;
    uint32_t size = sizeof(EditorBridge);
    void* instance = nullptr;
    // Opens the editor as a child of the host's window; its X11 window id, or 0.
    uintptr_t (*open)(void* instance, void* parent) = nullptr;
    void (*idle)(void* instance) = nullptr;
    void (*close)(void* instance) = nullptr;
    // The next control port from `from` on whose parameter the plug-in changed since it was
    // last asked, with its value; -1 when none is left.
    int (*nextChange)(void* instance, int from, float* value) = nullptr;
    // The host's scale factor (ui:scaleFactor), before open: the editor's zoom while the user
    // has chosen none.
    void (*setHostScale)(void* instance, float factor) = nullptr;
    // The editor's window size now, in pixels: it changes with the zoom.
    void (*windowSize)(void* instance, int* width, int* height) = nullptr;
};

class Instance;

// Points the bridge at the instance's editor (the plug-in binary only).
void connectBridge(EditorBridge& bridge, Instance* instance);

}  // namespace velmora::lv2
