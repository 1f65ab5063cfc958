#include "platform/linux/search_file.h"

#include <cstdlib>
#include <cstring>

#include "core/base/text_copy.h"
#include "platform/linux/installation_folder.h"
#include "platform/linux/readable_file.h"

namespace velmora::linux_platform {
namespace {

constexpr size_t kPathCapacity = 4096;

enum class Base { Installation, Home, None };

struct SearchPlace {
    Base base;
    const char* folder;  // relative to base, or absolute for Base::None
};

// The order is the priority: a file under the installation folder hides one of the same name in a
// system folder.
constexpr SearchPlace kPlaces[] = {
    {Base::Installation, "poo"},
    {Base::Home, ".vst/poo"},
    {Base::Home, ".lxvst/poo"},
    {Base::None, "/usr/local/lib/vst/poo"},
    {Base::None, "/usr/lib/vst/poo"},
    {Base::None, "/usr/local/share/doc/velmora"},
    {Base::None, "/usr/share/doc/velmora"},
};

// Writes the folder of place into out; false when its base is unknown.
bool placeFolder(const SearchPlace& place, char* out, size_t capacity) {
    char base[kPathCapacity];
    switch (place.base) {
    case Base::Installation:
        installationFolder(base, sizeof base);
        break;
    case Base::Home: {
        const char* home = getenv("HOME");
        if (home == nullptr || home[0] != '/' || !copyWholeText(base, home, sizeof base)) return false;
        break;
    }
    case Base::None:
        return copyWholeText(out, place.folder, capacity);
    }
    if (base[0] == '\0') return false;
    return joinPath(out, base, place.folder, capacity);
}

bool findIn(const char* folder, const char* name, char* out, size_t capacity) {
    return joinPath(out, folder, name, capacity) && isReadableRegularFile(out);
}

}  // namespace

bool isPlainFileName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    if (strchr(name, '/') != nullptr) return false;
    return strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

bool searchFolders(const char* name, const char* const* folders, size_t count, char* out,
                   size_t capacity) {
    if (isPlainFileName(name)) {
        for (size_t i = 0; i < count; ++i) {
            if (findIn(folders[i], name, out, capacity)) return true;
        }
    }
    if (capacity > 0) out[0] = '\0';
    return false;
}

bool searchFile(const char* name, char* out, size_t capacity) {
    if (isPlainFileName(name)) {
        char folder[kPathCapacity];
        for (const SearchPlace& place : kPlaces) {
            // A place that is unknown or too long is skipped, and the search goes on with the
            // next.
            if (placeFolder(place, folder, sizeof folder) && findIn(folder, name, out, capacity))
                return true;
        }
    }
    if (capacity > 0) out[0] = '\0';
    return false;
}

}  // namespace velmora::linux_platform
