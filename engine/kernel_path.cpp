// The choice of kernel path: by the processor's features, once, unless VELMORA_KERNEL asks for
// a narrower one; and the loop of a path for a word and a number of lanes.
#include <cstdlib>
#include <cstring>

#include "engine/word_state.h"

namespace velmora::kernel {

namespace portable {
RunFn loop(int lanes, Gen g, int stageIndex, Mix x);
}
#if VELMORA_WIDE_KERNELS
namespace avx2 {
RunFn loop(int lanes, Gen g, int stageIndex, Mix x);
}
namespace avx512 {
RunFn loop(int lanes, Gen g, int stageIndex, Mix x);
}
#endif

namespace {

// The place of a stage set in stages::kSets, which the loop tables are indexed by, or -1 for a set
// that has no loops.
int stageIndex(uint32_t bits) {
    for (int s = 0; s < stages::kCount; ++s)
        if (stages::kSets[s] == bits) return s;
    return -1;
}

Path detect() {
#if VELMORA_WIDE_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx2"))
        return Path::Avx512;
    if (__builtin_cpu_supports("avx2")) return Path::Avx2;
#endif
    return Path::Portable;
}

// A request wider than the processor supports is narrowed: "avx2" on a processor without AVX2
// gives the portable path.
Path fromEnvironment() {
    const char* v = std::getenv("VELMORA_KERNEL");
    if (v && std::strcmp(v, "portable") == 0) return availablePath(Path::Portable);
    if (v && std::strcmp(v, "avx2") == 0) return availablePath(Path::Avx2);
    return widestPath();  // unset, "avx512" or a name of no path
}

}  // namespace

Path widestPath() {
    static const Path widest = detect();
    return widest;
}

// The comparison needs Path's values to rise from portable through AVX2 to AVX-512.
Path availablePath(Path p) { return int(p) <= int(widestPath()) ? p : widestPath(); }

// The static keeps the first answer, so a later change of the environment has no effect.
Path chosenPath() {
    static const Path chosen = fromEnvironment();
    return chosen;
}

const char* pathName(Path p) {
    switch (p) {
        case Path::Avx2: return "avx2";
        case Path::Avx512: return "avx512";
        default: return "portable";
    }
}

int widestLanes(Path p) {
    switch (p) {
        case Path::Avx2: return 4;
        case Path::Avx512: return 8;
        default: return 2;
    }
}

// The largest power of two within both n and the path's width: n = 7 on AVX-512 goes 1, 2, 4 and
// stops, as 8 exceeds 7. An n below 2 gives 1.
int lanesAtMost(Path p, int n) {
    int lanes = 1;
    while (lanes * 2 <= n && lanes * 2 <= widestLanes(p)) lanes *= 2;
    return lanes;
}

bool hasLoops(uint32_t stageBits) { return stageIndex(stageBits & route::kStageMask) >= 0; }

RunFn select(Path p, int lanes, Gen g, uint32_t stageBits, Mix x) {
    const int s = stageIndex(stageBits & route::kStageMask);
    if (s < 0) return nullptr;
    if (!(stageBits & route::kGenerator)) {
        g = Gen::Off;
        x = Mix::None;
    }
#if VELMORA_WIDE_KERNELS
    if (p == Path::Avx512 && lanes >= 8) return avx512::loop(lanes, g, s, x);
    // Four lanes run the same loops on either wide path.
    if (p != Path::Portable && lanes >= 4) return avx2::loop(lanes, g, s, x);
#endif
    (void)p;
    return portable::loop(lanes, g, s, x);
}

}  // namespace velmora::kernel
