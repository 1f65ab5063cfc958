/*
 * Each capacity includes one byte for the terminator: copyText stops at that limit as it goes,
 * while the others compare lengths first and copy only what fits.
 */
#include "core/base/text_copy.h"

#include <cstring>

namespace velmora {

size_t copyText(char* dst, const char* src, size_t capacity) {
    if (!dst || capacity == 0) return 0;
    size_t n = 0;
    if (src) {
        // Capacity 4 turns "abcdef" into "abc" and returns 3; a null src gives an empty text.
        while (n + 1 < capacity && src[n] != 0) {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = 0;
    return n;
}

bool appendText(char* dst, const char* src, size_t capacity) {
    if (!dst || !src) return false;
    size_t have = strnlen(dst, capacity);
    size_t add = strlen(src);
    // An unterminated dst gives have == capacity and is refused here, before the subtraction.
    if (have >= capacity || add >= capacity - have) return false;
    memcpy(dst + have, src, add + 1);
    return true;
}

bool copyWholeText(char* dst, const char* src, size_t length, size_t capacity) {
    if (capacity == 0) return false;
    if (length >= capacity) {
        dst[0] = '\0';
        return false;
    }
    memcpy(dst, src, length);
    dst[length] = '\0';
    return true;
}

bool copyWholeText(char* dst, const char* src, size_t capacity) { return copyWholeText(dst, src, strlen(src), capacity); }

bool joinPath(char* dst, const char* folder, const char* name, size_t capacity) {
    if (capacity == 0) return false;
    const size_t folderLength = strlen(folder);
    const size_t nameLength = strlen(name);
    // Lengths 3 and 4 need 9 bytes with the slash and terminator, so capacity 8 fails.
    if (folderLength + 1 + nameLength >= capacity) {
        dst[0] = '\0';
        return false;
    }
    memcpy(dst, folder, folderLength);
    dst[folderLength] = '/';
    memcpy(dst + folderLength + 1, name, nameLength);
    dst[folderLength + 1 + nameLength] = '\0';
    return true;
}

}  // namespace velmora
