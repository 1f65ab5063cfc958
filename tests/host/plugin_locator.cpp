/*
 * Looks for a named file in two system plug-in folders, trying each folder's top level before its
 * subfolders, and words the message for a file that was not found.
 */
#include "tests/host/plugin_locator.h"

#include <filesystem>
#include <system_error>

namespace hosttest {

std::string findInstalledPlugin(const std::string& fileName) {
    namespace fs = std::filesystem;
    for (const char* root : {"/usr/lib/vst", "/usr/lib/lxvst"}) {
        std::error_code error;
        if (!fs::is_directory(root, error)) continue;
        const fs::path direct = fs::path(root) / fileName;
        if (fs::is_regular_file(direct, error)) return direct.string();
        // Filesystem errors land in `error` instead of throwing; a failed step ends this folder's
        // walk and the next root is tried.
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().filename() == fileName && it->is_regular_file(error)) {
                return it->path().string();
            }
        }
    }
    return {};
}

std::string missingPluginMessage(const std::string& fileName, const std::string& package) {
    return fileName + " is not in /usr/lib/vst or /usr/lib/lxvst: install the Debian package " +
           package + " (apt-get install -y " + package + ")";
}

}  // namespace hosttest
