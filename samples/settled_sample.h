// A copy of what decides whether a load point changes anything (the row's path, whether a
// sample is loaded or a load is under way, the channel kept, the frame count and the loop),
// made under the row's lock after every change and read by any thread without it, so that a
// host writing the load point again with what the row already has takes no lock at all.
//
// A sequence count guards the copy: odd while one is being made, so a read that overlaps a
// copy sees a different count afterwards and answers "changed" (the caller then decides
// under the lock). Every field is an atomic with sequentially consistent accesses: no read is
// a data race, and a read that sees any value of a copy also sees that copy's odd count.
#pragma once

#include <atomic>
#include <cstdint>

#include "samples/playable_sample.h"
#include "samples/sample_slot.h"

namespace velmora {

struct SettledFields {
    const char* path = "";
    bool loaded = false;
    bool loading = false;  // a load was started and has not been published or given up yet
    int32_t keptChannel = -1;
    uint32_t frameCount = 0;
    LoopPoints loop;
};

class SettledSample {
public:
    // One writer at a time (the row's lock holder).
    void copy(const SettledFields& fields);

    // True when a load point for this stored path, channel choice (0 left, 1 right) and the
    // loop from these markers would leave everything as it is: the same path, no load under
    // way, and either nothing loaded or the same channel and loop.
    bool unchangedBy(const char* stored, int channel, double loopStartMarker, double loopEndMarker) const;

private:
    static constexpr int kWords = kSamplePathSize / 8;

    std::atomic<uint32_t> sequence_{0};
    std::atomic<uint64_t> path_[kWords] = {};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> loading_{false};
    std::atomic<int32_t> keptChannel_{-1};
    std::atomic<uint32_t> frameCount_{0};
    std::atomic<int32_t> loopFlag_{0};
    std::atomic<double> loopStart_{0.0};
    std::atomic<double> loopEnd_{0.0};
    static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<double>::is_always_lock_free);
};

}  // namespace velmora
