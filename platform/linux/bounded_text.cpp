/*
 * Each function compares the whole length with the capacity before it writes text, so a result
 * arrives complete or not at all.
 */
#include "platform/linux/bounded_text.h"

#include <cstring>

namespace velmora::linux_platform {

bool copyText(const char* text, size_t length, char* out, size_t capacity) {
    // Without room for even the terminator, out is left untouched.
    if (capacity == 0) return false;
    if (length >= capacity) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

bool copyText(const char* text, char* out, size_t capacity) {
    return copyText(text, strlen(text), out, capacity);
}

bool joinPath(const char* folder, const char* name, char* out, size_t capacity) {
    if (capacity == 0) return false;
    const size_t folderLength = strlen(folder);
    const size_t nameLength = strlen(name);
    // The slash adds one: "/usr" and "lib" make 4 + 1 + 3 = 8 characters, so capacity must be at
    // least 9.
    if (folderLength + 1 + nameLength >= capacity) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, folder, folderLength);
    out[folderLength] = '/';
    memcpy(out + folderLength + 1, name, nameLength);
    out[folderLength + 1 + nameLength] = '\0';
    return true;
}

}  // namespace velmora::linux_platform
