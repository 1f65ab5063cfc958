/*
 * Turns a ControllerMap into editable text and back, and into the per-controller lists the audio
 * thread reads. The writer emits a comment header, the hold-pedal line and one pair for each
 * mapped parameter; the reader cuts comments and blanks from a line before parsing it, so it
 * accepts that output as well as hand-edited text. Both text directions report failure by their
 * return value, and the table is built from a finished map.
 */
#include "performance/controller_map.h"

#include <cstdio>
#include <cstring>

#include "performance/text_lines.h"

namespace velmora {

namespace {

constexpr char kHeader[] =
    "# Velmora's MIDI controllers: \"controller parameter\" a line (controller 1..127, parameter\n"
    "# index); a parameter without a line has no controller. hold-pedal on: controller 64 holds notes.\n";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The line up to its comment, without blanks at either end.
void trimmed(const char*& line, size_t& length) {
    const void* hash = memchr(line, '#', length);
    if (hash) length = size_t(static_cast<const char*>(hash) - line);
    while (length && isBlank(*line)) ++line, --length;
    while (length && isBlank(line[length - 1])) --length;
}

// A decimal number of at most 5 digits at `at`, moved past it.
bool number(const char*& at, const char* end, int& out) {
    // A sixth digit is consumed only to make the result false, so out stays below 1000000 and
    // cannot overflow. Leading zeros count as digits.
    int digits = 0;
    out = 0;
    while (at < end && *at >= '0' && *at <= '9' && digits < 6) out = out * 10 + (*at++ - '0'), ++digits;
    return digits > 0 && digits < 6;
}

bool equals(const char* line, size_t length, const char* word) {
    return strlen(word) == length && memcmp(line, word, length) == 0;
}

}  // namespace

size_t writeControllerMap(const ControllerMap& map, char* out, size_t capacity,
                          void (*nameOf)(void*, int, char*, size_t), void* user) {
    size_t n = 0;
    auto put = [&](const char* text) {
        const size_t len = strlen(text);
        // The extra byte is for the terminator, which each append rewrites: out stays a valid
        // string even when a later piece does not fit and 0 is returned.
        if (n + len + 1 > capacity) return false;
        memcpy(out + n, text, len);
        n += len;
        out[n] = '\0';
        return true;
    };
    if (capacity) out[0] = '\0';
    if (!put(kHeader) || !put(map.holdPedal ? "hold-pedal on\n" : "hold-pedal off\n")) return 0;
    for (int index = 0; index < kNumParams; ++index) {
        if (map.controller[index] <= 0) continue;
        char line[160];
        char name[64] = {};
        if (nameOf) nameOf(user, index, name, sizeof name);
        // A line break inside a name would end the comment and turn the rest of the name into a
        // line that the reader parses.
        for (char* c = name; *c; ++c)
            if (*c == '\n' || *c == '\r' || *c == '#') *c = ' ';
        if (name[0])
            snprintf(line, sizeof line, "%d %d # %s\n", map.controller[index], index, name);
        else
            snprintf(line, sizeof line, "%d %d\n", map.controller[index], index);
        if (!put(line)) return 0;
    }
    return n;
}

bool readControllerMap(const char* text, size_t length, ControllerMap& map, char* error, size_t errorCapacity) {
    // Filled apart from the caller's map, which is assigned only after the last line has passed. A
    // later line for the same parameter replaces the earlier one, and a text without a hold-pedal
    // line reads as off.
    ControllerMap read;
    TextLines lines(text, length);
    const char* line;
    size_t size;
    while (lines.next(line, size)) {
        trimmed(line, size);
        if (size == 0) continue;
        if (equals(line, size, "hold-pedal on") || equals(line, size, "hold-pedal off")) {
            read.holdPedal = size == strlen("hold-pedal on");
            continue;
        }
        const char* at = line;
        const char* end = line + size;
        int controller, index;
        if (!number(at, end, controller) || at == end || !isBlank(*at)) {
            lineError(error, errorCapacity, lines.errorLine(), "expected a controller number and a parameter index");
            return false;
        }
        while (at < end && isBlank(*at)) ++at;
        if (!number(at, end, index) || at != end) {
            lineError(error, errorCapacity, lines.errorLine(), "expected a controller number and a parameter index");
            return false;
        }
        if (controller < 1 || controller >= kMidiControllers) {
            lineError(error, errorCapacity, lines.errorLine(), "the controller is not within 1..127");
            return false;
        }
        // No lower bound is needed, as number() takes no sign.
        if (index >= kNumParams) {
            lineError(error, errorCapacity, lines.errorLine(), "no parameter has this index");
            return false;
        }
        read.controller[index] = int8_t(controller);
    }
    map = read;
    return true;
}

void buildControllerTable(const ControllerMap& map, ControllerTable& table) {
    // A counting sort by controller, with parameters in ascending order within each. With
    // parameters 2 and 5 on controller 7 and parameter 3 on controller 10, start[7] is 0, start[8]
    // to start[10] are 2, start[11] is 3, and params begins 2, 5, 3.
    int count[kMidiControllers] = {};
    for (int index = 0; index < kNumParams; ++index)
        if (map.controller[index] > 0) ++count[map.controller[index]];
    table.start[0] = 0;
    for (int c = 0; c < kMidiControllers; ++c) table.start[c + 1] = int16_t(table.start[c] + count[c]);
    int next[kMidiControllers];
    for (int c = 0; c < kMidiControllers; ++c) next[c] = table.start[c];
    for (int index = 0; index < kNumParams; ++index)
        if (map.controller[index] > 0) table.params[next[map.controller[index]]++] = int16_t(index);
    table.holdPedal = map.holdPedal;
}

}  // namespace velmora
