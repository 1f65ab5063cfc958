// A preset file as a host saves it from a plug-in that keeps its state as a chunk: the standard
// head ('FPCh' for a program, 'FBCh' for a bank), the chunk's byte size, then the chunk.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace velmora::test {

inline std::vector<unsigned char> hostPresetFile(const std::vector<unsigned char>& chunk, bool bank,
                                                 const char* name = "host's name") {
    const size_t head = bank ? 156 : 56;
    std::vector<unsigned char> b(head + 4, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    memcpy(&b[0], "CcnK", 4);
    put(4, uint32_t(head + 4 + chunk.size() - 8));
    memcpy(&b[8], bank ? "FBCh" : "FPCh", 4);
    put(12, 1);
    memcpy(&b[16], "VEL3", 4);
    put(20, 1);
    put(24, bank ? 33 : 1870);
    if (!bank) strncpy(reinterpret_cast<char*>(&b[28]), name, 27);
    put(head, uint32_t(chunk.size()));
    b.insert(b.end(), chunk.begin(), chunk.end());
    return b;
}

}  // namespace velmora::test
