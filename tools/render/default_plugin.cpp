/*
 * Picks a plug-in path by trying places in order: the build's own file, the user's folder, then
 * the system folder. The result is a path, not a promise that a file exists there.
 */
#include "tools/render/default_plugin.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#ifndef VELMORA_BUILT_PLUGIN
#define VELMORA_BUILT_PLUGIN ""
#endif

namespace velmora::render {

namespace {

std::string homeFolder() {
    // An empty HOME counts as unset, and the password database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

std::string defaultPluginPath() {
    std::error_code error;
    const std::string built = VELMORA_BUILT_PLUGIN;
    if (!built.empty() && std::filesystem::is_regular_file(built, error)) return built;
    // Where the install script puts it: ~/.vst for a user, /usr/local/lib/vst as root.
    const std::string user = (std::filesystem::path(homeFolder()) / ".vst" / "Velmora.so").string();
    const std::string system = "/usr/local/lib/vst/Velmora.so";
    // The system copy wins only when the user has none; with neither present, the user path is
    // returned.
    if (!std::filesystem::is_regular_file(user, error) && std::filesystem::is_regular_file(system, error)) return system;
    return user;
}

}  // namespace velmora::render
