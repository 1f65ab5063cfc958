#include "tools/render/editor_picture.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/editor_frame_request.h"
#include "editor/toolkit/png_file.h"
#include "tools/render/plugin_listing.h"
#include "tools/render/plugin_setup.h"

namespace velmora::render {

void writeEditorPicture(const Options& options, std::FILE* out) {
    vsthost::Plugin plugin;
    const std::string path = pluginPathOf(options);
    loadPlugin(plugin, path);
    plugin.start(options.sampleRate, options.blockSize);
    if (options.program) plugin.setProgram(findProgram(plugin, *options.program));
    checkSettings(plugin, options.settings);
    applySettings(plugin, options.settings);

    // The first call tells the size, the second fills the picture.
    EditorFrameRequest request;
    plugin.dispatch(vsthost::effVendorSpecific, kEditorFrameCall, 0, &request);
    if (request.width <= 0 || request.height <= 0 || request.width > 8192 || request.height > 8192)
        throw std::runtime_error(path + " cannot draw its editor without a window (only Velmora can)");
    gui::Pixmap picture(request.width, request.height);
    request.rgb = picture.data();
    request.capacity = int64_t(picture.stride()) * picture.height();
    if (plugin.dispatch(vsthost::effVendorSpecific, kEditorFrameCall, 0, &request) != 1)
        throw std::runtime_error(path + " could not draw its editor");

    // Written beside the target and renamed, so a failure leaves no half picture.
    const std::filesystem::path target(options.editorPng);
    const std::filesystem::path temporary =
        target.parent_path() / ("." + target.filename().string() + ".part");
    if (!gui::writePng(temporary.string(), picture)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write " + options.editorPng);
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + options.editorPng);
    }
    std::fprintf(out, "Wrote the editor's picture (%d x %d) to %s\n", request.width, request.height,
                 options.editorPng.c_str());
}

}  // namespace velmora::render
