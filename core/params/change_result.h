// The change result of a module's onChange: whether the routing must be rebuilt and which
// controls of the same module must be repainted.
//
// onChange returns it packed into an int: zero or negative is nothing more to do; bit 30 asks
// for a rebuild of the routing; the other bits hold up to six 5-bit fields, read from the lowest
// upwards while any bits remain, each the local index plus one of a control to repaint.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace velmora {

struct ChangeResult {
    static constexpr int kMaxRepaints = 6;
    static constexpr int32_t kRebuildRouting = 0x40000000;

    bool rebuildRouting = false;
    int repaintCount = 0;
    int repaint[kMaxRepaints] = {};

    // The packed form of a rebuild (or not) and up to six locals to repaint, below 31 each.
    static constexpr int32_t encode(bool rebuild, std::initializer_list<int> locals) {
        int32_t packed = 0;
        int shift = 0;
        for (int local : locals) {
            packed |= int32_t(local + 1) << shift;
            shift += 5;
        }
        return rebuild ? packed | kRebuildRouting : packed;
    }

    static constexpr ChangeResult decode(int32_t packed) {
        ChangeResult r;
        if (packed <= 0) return r;
        if (packed & kRebuildRouting) {
            r.rebuildRouting = true;
            packed &= ~kRebuildRouting;
        }
        while (packed > 0 && r.repaintCount < kMaxRepaints) {
            const int field = packed & 31;
            if (field > 0) r.repaint[r.repaintCount++] = field - 1;
            packed >>= 5;
        }
        return r;
    }
};

// Packed results for the modules' onChange.
constexpr int32_t repaintResult(std::initializer_list<int> locals) { return ChangeResult::encode(false, locals); }
constexpr int32_t rebuildResult(std::initializer_list<int> repaintLocals = {}) {
    return ChangeResult::encode(true, repaintLocals);
}

}  // namespace velmora
