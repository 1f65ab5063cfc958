#include "core/base/text_copy.h"

#include <cstring>

namespace velmora {

size_t copyText(char* dst, const char* src, size_t capacity) {
    if (!dst || capacity == 0) return 0;
    size_t n = 0;
    if (src) {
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
    if (have >= capacity || add >= capacity - have) return false;
    memcpy(dst + have, src, add + 1);
    return true;
}

}  // namespace velmora
