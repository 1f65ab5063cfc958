// Builds Standard MIDI File bytes by hand, for reader tests that must not depend on the
// project's own writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace toolstest {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(uint8_t(v));
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes be32(uint32_t v) { return bytes({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }

// A chunk: four-letter id, big-endian length, body.
inline Bytes chunk(const std::string& id, const Bytes& body) {
    return Bytes(id.begin(), id.end()) + be32(uint32_t(body.size())) + body;
}

// "MThd" with length 6, format, track count and division.
inline Bytes header(int format, int tracks, int division = 480) {
    return chunk("MThd", bytes({format >> 8, format & 255, tracks >> 8, tracks & 255, division >> 8 & 255, division & 255}));
}

inline const Bytes kEndOfTrack = bytes({0x00, 0xff, 0x2f, 0x00});

// A track chunk holding `events` and then the end-of-track event.
inline Bytes track(const Bytes& events) { return chunk("MTrk", events + kEndOfTrack); }

}  // namespace toolstest
