/*
 * Passes a routing table between threads through a sequence counter: a copy counts only if the
 * counter was even before it and unchanged after it.
 */
#include "engine/routing_exchange.h"

#include <sched.h>

namespace velmora {

void RoutingExchange::publish(const RoutingTable& t) {
    while (writing_.test_and_set(std::memory_order_acquire)) sched_yield();
    const uint32_t s = sequence_.load(std::memory_order_relaxed);
    sequence_.store(s + 1, std::memory_order_relaxed);
    // Pairs with the acquire fence in take: a reader that saw one of the new words also sees the
    // counter moved, and drops its copy.
    std::atomic_thread_fence(std::memory_order_release);
    for (int i = 0; i < kMaxRoutingWords; ++i) words_[i].store(t.words[i], std::memory_order_relaxed);
    count_.store(t.count, std::memory_order_relaxed);
    sequence_.store(s + 2, std::memory_order_release);
    writing_.clear(std::memory_order_release);
}

void RoutingExchange::take(RoutingTable& current) const {
    // Eight tries bound the time spent here; if all fail, current stays as it was.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        if (before & 1u) continue;
        RoutingTable copy;
        for (int i = 0; i < kMaxRoutingWords; ++i) copy.words[i] = words_[i].load(std::memory_order_relaxed);
        copy.count = count_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence_.load(std::memory_order_relaxed) == before) {
            // The count is 0 until the first publish, so a take before that leaves current alone.
            if (copy.count >= 1 && copy.count <= kMaxRoutingWords) current = copy;
            return;
        }
    }
}

}  // namespace velmora
