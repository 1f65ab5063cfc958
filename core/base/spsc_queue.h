// A fixed ring that hands items from one thread to another: one producer, one consumer, no
// locks and no allocation, so the audio thread can be either end.
#pragma once

#include <atomic>
#include <cstdint>

namespace velmora {

template <typename T, uint32_t Capacity>
class SpscQueue {
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    static constexpr uint32_t kCapacity = Capacity;

    // Producer. False when the queue is full (the item is dropped).
    bool push(const T& item) {
        const uint32_t head = head_.load(std::memory_order_relaxed);
        const uint32_t tail = tail_.load(std::memory_order_acquire);
        if (head - tail >= Capacity) return false;
        items_[head & (Capacity - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer: the oldest item without taking it. False when empty.
    bool peek(T& out) const {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail & (Capacity - 1)];
        return true;
    }

    // Consumer: takes the oldest item. False when empty.
    bool pop(T& out) {
        if (!peek(out)) return false;
        tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        return true;
    }

private:
    T items_[Capacity] = {};
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
};

}  // namespace velmora
