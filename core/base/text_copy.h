// Bounded text copies: every copy is cut to the destination's capacity and terminated.
#pragma once

#include <cstddef>

namespace velmora {

// Copies src into dst (capacity bytes including the terminator); returns the length written.
size_t copyText(char* dst, const char* src, size_t capacity);

// Appends src to the text in dst; false (dst unchanged) when the result would not fit.
bool appendText(char* dst, const char* src, size_t capacity);

template <size_t N>
size_t copyText(char (&dst)[N], const char* src) {
    return copyText(dst, src, N);
}

}  // namespace velmora
