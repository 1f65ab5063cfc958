// Hands a table (any trivially copyable record) from the threads outside processing to the
// audio thread without locks: writers copy it into atomic words under a sequence number, the
// audio thread takes a whole copy of its own when the number has moved on, and keeps the copy
// it has while a write is in flight. Writers are serialised among themselves.
#pragma once

#include <sched.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace velmora {

template <typename T>
class TableExchange {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr size_t kWords = (sizeof(T) + 7) / 8;

public:
    // Any thread outside processing.
    void publish(const T& table) {
        uint64_t words[kWords] = {};
        memcpy(words, &table, sizeof table);
        while (writing_.test_and_set(std::memory_order_acquire)) sched_yield();
        const uint32_t s = sequence_.load(std::memory_order_relaxed);
        sequence_.store(s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (size_t i = 0; i < kWords; ++i) words_[i].store(words[i], std::memory_order_relaxed);
        sequence_.store(s + 2, std::memory_order_release);
        writing_.clear(std::memory_order_release);
    }

    // Audio thread: copies the latest table into current when it is newer than `seen` (the
    // sequence of the copy current holds, 0 for none); true when it did.
    bool take(T& current, uint32_t& seen) const {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        if (before == seen || (before & 1u)) return false;
        uint64_t words[kWords];
        for (size_t i = 0; i < kWords; ++i) words[i] = words_[i].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence_.load(std::memory_order_relaxed) != before) return false;
        memcpy(&current, words, sizeof current);
        seen = before;
        return true;
    }

private:
    std::atomic<uint32_t> sequence_{0};  // odd while a write is in flight
    std::atomic<uint64_t> words_[kWords] = {};
    std::atomic_flag writing_ = ATOMIC_FLAG_INIT;
};

}  // namespace velmora
