/*
 * Moves a sample path between text and the signal module's values, and expands a stored path for
 * the current machine. Reading, writing and expanding share one limit of 511 characters, which
 * leaves room for the closing 0. Expansion goes through append, which terminates its output even
 * when it cuts the text.
 */
#include "samples/sample_path.h"

#include <cstdint>
#include <cstring>

#include "samples/loop_markers.h"
#include "samples/sample_locals.h"
#include "samples/sample_slot.h"

namespace velmora {

namespace {

constexpr size_t kMaxPathLength = kSamplePathSize - 1;
static_assert(samplelocal::kPathLast - samplelocal::kPathFirst + 1 == kSamplePathSize);

// Appends text to out (length so far in *length), stopping at the path's limit; false when
// text did not fit whole.
bool append(char* out, size_t* length, const char* text, bool slashes) {
    size_t i = 0;
    for (; text[i] != '\0' && *length < kMaxPathLength; ++i) {
        const char c = text[i];
        out[(*length)++] = (slashes && c == '\\') ? '/' : c;
    }
    out[*length] = '\0';
    return text[i] == '\0';
}

}  // namespace

size_t readStoredPath(const Relaxed<float>* values, char* path) {
    size_t length = 0;
    while (length < kMaxPathLength) {
        const char c = char(uint8_t(truncateValue(values[samplelocal::kPathFirst + int(length)])));
        if (c == '\0') break;
        path[length++] = c;
    }
    path[length] = '\0';
    return length;
}

void writeStoredPath(Relaxed<float>* values, const char* path) {
    const size_t length = strnlen(path, kMaxPathLength);
    // The signed byte stores 233 as -23; the uint8_t cast in readStoredPath turns it back into
    // 233.
    for (size_t i = 0; i < length; ++i) values[samplelocal::kPathFirst + int(i)] = float(int8_t(path[i]));
    values[samplelocal::kPathFirst + int(length)] = 0.0f;
}

bool expandStoredPath(const char* stored, const char* folder, char separator, char* out) {
    size_t length = 0;
    out[0] = '\0';
    const size_t placeholder = sizeof kInstallDirPlaceholder - 1;
    if (strncmp(stored, kInstallDirPlaceholder, placeholder) != 0) return append(out, &length, stored, false);
    // No separator is added: folder "/opt/v" with "xINSTDIRx\kits\a.wav" gives "/opt/v/kits/a.wav"
    // when separator is '/'. If the folder does not fit, && skips the rest.
    return append(out, &length, folder != nullptr ? folder : "", false) &&
           append(out, &length, stored + placeholder, separator == '/');
}

}  // namespace velmora
