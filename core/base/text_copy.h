// Bounded text copies into caller-sized buffers, destination first: copyText cuts the text to
// the destination's capacity (texts for hosts); the whole-text copies and joinPath leave the
// destination empty and return false when the result does not fit (paths, which must never be
// cut). Every destination is left terminated.
#pragma once

#include <cstddef>

namespace velmora {

// Copies src into dst (capacity bytes including the terminator); returns the length written.
size_t copyText(char* dst, const char* src, size_t capacity);

// Appends src to the text in dst; false (dst unchanged) when the result would not fit.
bool appendText(char* dst, const char* src, size_t capacity);

// Copies the first length bytes of src, which need not be terminated, whole.
bool copyWholeText(char* dst, const char* src, size_t length, size_t capacity);

// Copies the terminated src whole.
bool copyWholeText(char* dst, const char* src, size_t capacity);

// Writes folder + '/' + name whole.
bool joinPath(char* dst, const char* folder, const char* name, size_t capacity);

template <size_t N>
size_t copyText(char (&dst)[N], const char* src) {
    return copyText(dst, src, N);
}

}  // namespace velmora
