/*
 * Loads the plug-in, brings it to the state the options ask for, and has it draw its editor into
 * memory through a vendor-specific call made twice. The finished pixels go to a pending file that
 * is committed last, so an exception on the way leaves the commit undone.
 */
#include "tools/render/editor_picture.h"

#include <stdexcept>

#include "core/plugin/editor_frame_request.h"
#include "editor/toolkit/png_file.h"
#include "tools/render/output_guard.h"
#include "tools/render/param_table.h"
#include "tools/render/pending_file.h"
#include "tools/render/plugin_listing.h"
#include "tools/render/plugin_setup.h"
#include "tools/render/preset_loading.h"

namespace velmora::render {

void writeEditorPicture(const Options& options, std::FILE* out) {
    const std::string path = pluginPathOf(options);
    const OutputKind outputKind = checkOutput(options.editorPng, {{"the plug-in", path}});
    vsthost::Plugin plugin;
    loadPlugin(plugin, path);
    // Settings are resolved against the loaded plug-in's parameters before it starts, but applied
    // only after the programs are in place.
    const std::vector<ParamSetting> settings = resolveSettings(ParamTable(plugin), options.settings);
    plugin.start(options.sampleRate, options.blockSize);
    checkPresetFiles(plugin, options);
    // The order matters: the bank supplies the programs, one is selected, the preset goes into
    // that program, and the single settings come last so that loading does not overwrite them.
    applyBankFile(plugin, options);
    if (options.program) plugin.setProgram(findProgram(plugin, *options.program));
    applyPresetFile(plugin, options);
    applySettings(plugin, settings);

    // The first call tells the size, the second fills the picture.
    EditorFrameRequest request;
    request.zoomPercent = options.editorZoomPercent;
    plugin.dispatch(vsthost::effVendorSpecific, kEditorFrameCall, 0, &request);
    // These bounds also cap the picture allocated from the reported size.
    if (request.width <= 0 || request.height <= 0 || request.width > 8192 || request.height > 8192)
        throw std::runtime_error(path + " cannot draw its editor without a window (only Velmora can)");
    gui::Pixmap picture(request.width, request.height);
    request.rgb = picture.data();
    // Widening to 64 bits before multiplying keeps the product from being computed as int.
    request.capacity = int64_t(picture.stride()) * picture.height();
    if (plugin.dispatch(vsthost::effVendorSpecific, kEditorFrameCall, 0, &request) != 1)
        throw std::runtime_error(path + " could not draw its editor");

    // Like the audio, the picture appears only once it is complete.
    PendingFile pending(options.editorPng, outputKind);
    if (!gui::writePng(pending.pathForWriter(), picture)) throw std::runtime_error("cannot write " + options.editorPng);
    pending.commit();
    std::fprintf(out, "Wrote the editor's picture (%d x %d) to %s\n", request.width, request.height,
                 options.editorPng.c_str());
}

}  // namespace velmora::render
