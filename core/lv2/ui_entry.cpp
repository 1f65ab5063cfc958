// The LV2 UI binary: an X11 UI that shows the plug-in instance's own editor inside the host's
// window. It reaches the instance through instance access (the editor lives with the plug-in
// object, as in the VST build) and writes the parameters the editor changed to the host's
// ports. Host changes reach the editor through the plug-in object, so port events need no
// handling here.
#include <cstring>
#include <new>

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "core/lv2/editor_bridge.h"
#include "core/lv2/features.h"
#include "core/lv2/port_map.h"
#include "core/lv2/uris.h"

namespace {

using velmora::lv2::EditorBridge;
using velmora::lv2::findFeature;

struct Ui {
    EditorBridge* bridge = nullptr;
    LV2UI_Write_Function write = nullptr;
    LV2UI_Controller controller = nullptr;
    const LV2UI_Resize* resize = nullptr;
    int width = 0, height = 0;  // as last told to the host
};

// The host's ui:scaleFactor option (a float); 0 without one.
float hostScaleFactor(const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
    if (!map || !options) return 0.0f;
    const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
    const LV2_URID atomFloat = map->map(map->handle, LV2_ATOM__Float);
    for (int i = 0; options[i].key; ++i)
        if (options[i].key == key && options[i].type == atomFloat && options[i].size == sizeof(float) && options[i].value)
            return *static_cast<const float*>(options[i].value);
    return 0.0f;
}

// Tells the host the editor's size when it differs from what it was told last.
void followSize(Ui& ui) {
    int width = 0, height = 0;
    ui.bridge->windowSize(ui.bridge->instance, &width, &height);
    if (width == ui.width && height == ui.height) return;
    ui.width = width;
    ui.height = height;
    if (ui.resize) ui.resize->ui_resize(ui.resize->handle, width, height);
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
    if (!pluginUri || strcmp(pluginUri, VELMORA_LV2_URI) != 0 || !widget) return nullptr;
    void* parent = const_cast<void*>(findFeature(features, LV2_UI__parent));
    auto* bridge = static_cast<EditorBridge*>(const_cast<void*>(findFeature(features, LV2_INSTANCE_ACCESS_URI)));
    if (!parent || !bridge || bridge->magic != velmora::lv2::kEditorBridgeMagic || bridge->size != sizeof(EditorBridge))
        return nullptr;
    if (const float factor = hostScaleFactor(features); factor > 0.0f) bridge->setHostScale(bridge->instance, factor);
    const uintptr_t window = bridge->open(bridge->instance, parent);
    if (!window) return nullptr;
    const auto* resize = static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize));
    Ui* ui = new (std::nothrow) Ui{bridge, write, controller, resize};
    if (!ui) {
        bridge->close(bridge->instance);
        return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(window);
    followSize(*ui);
    return ui;
}

void cleanup(LV2UI_Handle handle) {
    Ui* ui = static_cast<Ui*>(handle);
    ui->bridge->close(ui->bridge->instance);
    delete ui;
}

void portEvent(LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

// The editor's window events and repaints, then the plug-in's own changes to the host.
int idle(LV2UI_Handle handle) {
    Ui* ui = static_cast<Ui*>(handle);
    ui->bridge->idle(ui->bridge->instance);
    followSize(*ui);  // a new zoom
    float value;
    for (int k = ui->bridge->nextChange(ui->bridge->instance, 0, &value); k >= 0;
         k = ui->bridge->nextChange(ui->bridge->instance, k + 1, &value))
        ui->write(ui->controller, uint32_t(velmora::lv2::kFirstControlPort + k), sizeof value, 0, &value);
    return 0;
}

const void* extensionData(const char* uri) {
    static const LV2UI_Idle_Interface idleInterface = {idle};
    if (strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
    return nullptr;
}

const LV2UI_Descriptor kDescriptor = {VELMORA_LV2_UI_URI, instantiate, cleanup, portEvent, extensionData};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
