// Hands a rebuilt routing table to the audio thread as one unit. Rebuilds may come from any
// thread (a host's GUI thread changes programs while audio runs); the audio thread takes one
// consistent copy per block and never waits.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/routing.h"

namespace velmora {

class RoutingExchange {
public:
    // Any thread; writers are serialised among themselves.
    void publish(const RoutingTable& table);
    // Audio thread: the latest whole table; keeps `current` when a write is in flight.
    void take(RoutingTable& current) const;

private:
    std::atomic<uint32_t> sequence_{0};  // odd while a write is in flight
    std::atomic<uint32_t> words_[kMaxRoutingWords] = {};
    std::atomic<int32_t> count_{0};
    std::atomic_flag writing_ = ATOMIC_FLAG_INIT;
};

}  // namespace velmora
