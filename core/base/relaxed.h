// A value that one thread writes while another reads it (a host's GUI thread, the audio
// thread): every load and store is one relaxed atomic access, a plain move on x86, so no read
// is torn and no access is a data race. Compound updates are a load and a store, for values
// with one writer at a time.
#pragma once

#include <atomic>

namespace velmora {

template <class T>
class Relaxed {
public:
    constexpr Relaxed() noexcept : v_(T{}) {}
    constexpr Relaxed(T v) noexcept : v_(v) {}  // NOLINT: converts like the plain value
    Relaxed(const Relaxed& other) noexcept : v_(other.load()) {}
    Relaxed& operator=(const Relaxed& other) noexcept {
        store(other.load());
        return *this;
    }
    Relaxed& operator=(T v) noexcept {
        store(v);
        return *this;
    }

    operator T() const noexcept { return load(); }  // NOLINT: reads like the plain value
    T load() const noexcept { return v_.load(std::memory_order_relaxed); }
    void store(T v) noexcept { v_.store(v, std::memory_order_relaxed); }

    Relaxed& operator+=(T d) noexcept { return *this = load() + d; }
    Relaxed& operator-=(T d) noexcept { return *this = load() - d; }

private:
    std::atomic<T> v_;
    static_assert(std::atomic<T>::is_always_lock_free);
};

}  // namespace velmora
