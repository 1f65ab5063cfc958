#include "core/lv2/editor_bridge.h"

#include "core/lv2/instance.h"
#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"

namespace velmora::lv2 {

namespace {

vst::AEffEditor* editorOf(void* instance) { return static_cast<Instance*>(instance)->effect().getEditor(); }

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
    bridge.width = SynthEditor::kWidth;
    bridge.height = SynthEditor::kHeight;
}

}  // namespace velmora::lv2
