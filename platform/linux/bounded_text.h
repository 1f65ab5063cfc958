// Copies and joins of C strings into caller-sized buffers. Every function leaves out
// terminated; when the result does not fit, out is left empty and the function returns false.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// Copies length bytes of text (which need not be terminated).
bool copyText(const char* text, size_t length, char* out, size_t capacity);

// Copies the terminated string text.
bool copyText(const char* text, char* out, size_t capacity);

// Writes folder + '/' + name.
bool joinPath(const char* folder, const char* name, char* out, size_t capacity);

}  // namespace velmora::linux_platform
