/*
 * Reads the playing options' files into memory, parses each one to check it, and later hands the
 * plug-in the original texts rather than the parsed results. readPlayingFiles() needs no plug-in,
 * so a damaged file is reported without one. applyPlayingFiles() then sends everything in a single
 * vendor-specific call.
 */
#include "tools/render/playing_files.h"

#include <fstream>
#include <sstream>

#include "core/plugin/playing_settings_request.h"
#include "performance/controller_map.h"
#include "performance/scala_tuning.h"

namespace velmora::render {

namespace {

// The limits are inclusive: a scale or keymap of 65535 bytes passes and one of 65536 is refused.
constexpr size_t kLargestFile = 64 * 1024 - 1;
constexpr size_t kLargestMap = 192 * 1024;

std::string readFile(const std::string& path, const char* option, size_t largest) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError(std::string(option) + ": cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of `text`, not the bad bit of `in`, so it comes back as an
    // empty string and the parser decides about it.
    if (in.bad()) throw UsageError(std::string(option) + ": cannot read " + path);
    std::string s = text.str();
    if (s.size() > largest) throw UsageError(std::string(option) + ": " + path + " is too large");
    return s;
}

void damaged(const char* option, const std::string& path, const char* error) {
    throw UsageError(std::string(option) + ": " + path + ", " + error);
}

}  // namespace

PlayingFiles readPlayingFiles(const Options& options) {
    PlayingFiles files;
    char error[256];
    files.holdPedal = options.holdPedal;
    if (!options.controllersPath.empty()) {
        files.controllers = readFile(options.controllersPath, "--controllers", kLargestMap);
        // Kept apart from the text, so that an empty file still counts as given.
        files.hasControllers = true;
        ControllerMap map;
        if (!readControllerMap(files.controllers.data(), files.controllers.size(), map, error, sizeof error))
            damaged("--controllers", options.controllersPath, error);
    }
    ScalaScale scale;
    if (!options.scalePath.empty()) {
        files.scale = readFile(options.scalePath, "--scale", kLargestFile);
        files.hasScale = true;
        if (!readScalaScale(files.scale.data(), files.scale.size(), scale, error, sizeof error))
            damaged("--scale", options.scalePath, error);
    }
    if (!options.keymapPath.empty()) {
        files.keymap = readFile(options.keymapPath, "--keymap", kLargestFile);
        files.hasKeymap = true;
        KeyMapping mapping;
        if (!readKeyMapping(files.keymap.data(), files.keymap.size(), mapping, error, sizeof error))
            damaged("--keymap", options.keymapPath, error);
    }
    return files;
}

void applyPlayingFiles(vsthost::Plugin& plugin, const PlayingFiles& files) {
    // The request borrows pointers into `files`, which must stay unchanged until dispatch()
    // returns. Fields of options that were not given keep the request's defaults.
    PlayingSettingsRequest request;
    if (files.hasControllers) {
        request.controllers = files.controllers.data();
        request.controllersLength = int64_t(files.controllers.size());
    }
    if (files.hasScale) {
        request.scale = files.scale.data();
        request.scaleLength = int64_t(files.scale.size());
    }
    if (files.hasKeymap) {
        request.keyMapping = files.keymap.data();
        request.keyMappingLength = int64_t(files.keymap.size());
    }
    if (files.holdPedal) request.holdPedal = 1;
    // The request goes out even when no option was given. A result of 1 means it was taken;
    // otherwise the plug-in's own error text comes first, and a refusal without text matters only
    // if something was asked for. Another plug-in therefore still renders without these options.
    if (plugin.dispatch(vsthost::effVendorSpecific, kPlayingSettingsCall, 0, &request) == 1) return;
    if (request.error[0]) throw UsageError(std::string("the tuning or controllers: ") + request.error);
    if (files.any())
        throw UsageError("--controllers, --hold-pedal, --scale and --keymap need Velmora; the plug-in takes none");
}

}  // namespace velmora::render
