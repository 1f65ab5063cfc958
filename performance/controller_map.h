// Which MIDI controller drives each parameter, and whether controller 64 holds notes instead.
// The factory map is the catalogue's controller numbers; a user's map replaces it whole. As
// text, one "controller parameter" pair a line, so that the file stays readable and editable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/params/param_map.h"

namespace velmora {

constexpr int kMidiControllers = 128;
constexpr int kSustainController = 64;

struct ControllerMap {
    int8_t controller[kNumParams] = {};  // 0: no controller drives the parameter
    bool holdPedal = false;

    bool operator==(const ControllerMap&) const = default;
};

// Writes the map as text into out (capacity bytes, terminated); nameOf, when given, names each
// parameter in a comment after its pair. The length written, or 0 when it does not fit.
size_t writeControllerMap(const ControllerMap& map, char* out, size_t capacity,
                          void (*nameOf)(void* user, int index, char* name, size_t capacity) = nullptr,
                          void* user = nullptr);
// Reads text written by writeControllerMap (or by hand: '#' starts a comment, blank lines are
// skipped). On a damaged line, false with "line N: what is wrong" in error and map untouched.
bool readControllerMap(const char* text, size_t length, ControllerMap& map, char* error, size_t errorCapacity);

// The parameters of each controller, for the audio thread: params[start[c] .. start[c + 1]).
struct ControllerTable {
    int16_t start[kMidiControllers + 1] = {};
    int16_t params[kNumParams] = {};
    bool holdPedal = false;
};
void buildControllerTable(const ControllerMap& map, ControllerTable& table);

}  // namespace velmora
