/*
 * Lets the UI drive the instrument's editor through plain function pointers. connectBridge stores
 * the functions here together with the instance; each takes that pointer back as void*, casts it
 * to Instance and forwards to the effect's editor or to the instance's list of changes. A missing
 * editor is tolerated: opening answers 0, the size falls back to a default, and the other editor
 * calls do nothing.
 */
#include "core/lv2/editor_bridge.h"

#include "core/lv2/instance.h"
#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"

namespace velmora::lv2 {

namespace {

vst::AEffEditor* editorOf(void* instance) { return static_cast<Instance*>(instance)->effect().getEditor(); }

void setHostScale(void* instance, float factor) {
    if (SynthEditor* editor = velmora::editorOf(static_cast<Instance*>(instance)->effect())) editor->setHostScale(factor);
}

void editorSize(void* instance, int* width, int* height) {
    vst::ERect* rect = nullptr;
    vst::AEffEditor* editor = editorOf(instance);
    // When there is no editor or getRect yields no rectangle, the default size stands in, so both
    // outputs are written in every case.
    const bool known = editor && editor->getRect(&rect) && rect;
    *width = known ? rect->right - rect->left : SynthEditor::kWidth;
    *height = known ? rect->bottom - rect->top : SynthEditor::kHeight;
}

uintptr_t openEditor(void* instance, void* parent) {
    vst::AEffEditor* editor = editorOf(instance);
    if (!editor || !editor->open(parent)) return 0;
    return reinterpret_cast<uintptr_t>(static_cast<Instance*>(instance)->effect().editorWindow());
}

void idleEditor(void* instance) {
    if (vst::AEffEditor* editor = editorOf(instance)) editor->idle();
}

void closeEditor(void* instance) {
    if (vst::AEffEditor* editor = editorOf(instance)) editor->close();
}

int nextChange(void* instance, int from, float* value) {
    return static_cast<Instance*>(instance)->nextChange(from, value);
}

}  // namespace

void connectBridge(EditorBridge& bridge, Instance* instance) {
    bridge.instance = instance;
    bridge.open = openEditor;
    bridge.idle = idleEditor;
    bridge.close = closeEditor;
    bridge.nextChange = nextChange;
    bridge.setHostScale = setHostScale;
    bridge.windowSize = editorSize;
}

}  // namespace velmora::lv2
