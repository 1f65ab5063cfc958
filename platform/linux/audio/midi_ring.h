// MIDI messages from one thread (the sequencer reader) to another (the audio thread), without
// locks: a fixed ring, one writer and one reader. A full ring drops the new message.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/linux/audio/audio_driver.h"

namespace velmora::linux_platform {

class MidiRing {
public:
    static constexpr uint32_t kSize = 1024;  // a power of two

    bool push(const uint8_t (&bytes)[3]) {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == kSize) return false;
        uint8_t* slot = slots_[head & (kSize - 1)];
        slot[0] = bytes[0];
        slot[1] = bytes[1];
        slot[2] = bytes[2];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Moves what waits into events (at frame 0), at most capacity; the count moved.
    int drain(DriverMidiEvent* events, int capacity) {
        const uint32_t head = head_.load(std::memory_order_acquire);
        uint32_t tail = tail_.load(std::memory_order_relaxed);
        int n = 0;
        for (; tail != head && n < capacity; ++tail, ++n) {
            const uint8_t* slot = slots_[tail & (kSize - 1)];
            events[n] = {0, {slot[0], slot[1], slot[2]}};
        }
        tail_.store(tail, std::memory_order_release);
        return n;
    }

private:
    uint8_t slots_[kSize][3] = {};
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
};

}  // namespace velmora::linux_platform
