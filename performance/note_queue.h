// Notes played on the on-screen keyboard, handed from the GUI thread to the audio thread.
// One producer, one consumer, no locks; the audio thread drains it before each block.
#pragma once

#include <atomic>
#include <cstdint>

namespace velmora {

struct KeyboardNote {
    int8_t note;
    int8_t velocity;  // 0 releases the note
};

class NoteQueue {
public:
    static constexpr uint32_t kCapacity = 256;  // a power of two

    // GUI thread. False when the queue is full (the note is dropped).
    bool push(KeyboardNote n) {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        const uint32_t tail = tail_.load(std::memory_order_acquire);
        if (head - tail >= kCapacity) return false;
        items_[head & (kCapacity - 1)] = n;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Audio thread. False when empty.
    bool pop(KeyboardNote& out) {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        const uint32_t head = head_.load(std::memory_order_acquire);
        if (tail == head) return false;
        out = items_[tail & (kCapacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    KeyboardNote items_[kCapacity] = {};
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
};

}  // namespace velmora
