// Parameter changes made off the GUI thread while the window is open: for each parameter the
// latest value for its control and whether it must be repainted, recorded without locks and
// applied by the GUI thread at its next idle.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "core/params/param_map.h"

namespace velmora {

class PendingChanges {
public:
    // Any thread.
    void recordValue(int index, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        values_[index].store(bits, std::memory_order_relaxed);
        flags_[index].fetch_or(kValue, std::memory_order_release);
        any_.store(true, std::memory_order_release);
    }
    void recordRepaint(int index) {
        flags_[index].fetch_or(kRepaint, std::memory_order_release);
        any_.store(true, std::memory_order_release);
    }

    // GUI thread: hands every recorded change to onValue(index, value) and onRepaint(index),
    // and forgets it. A change recorded meanwhile waits for the next drain.
    template <typename OnValue, typename OnRepaint>
    void drain(OnValue&& onValue, OnRepaint&& onRepaint) {
        if (!any_.exchange(false, std::memory_order_acquire)) return;
        for (int index = 0; index < kNumParams; ++index) {
            const uint8_t flags = flags_[index].exchange(0, std::memory_order_acquire);
            if (flags & kRepaint) onRepaint(index);
            if (flags & kValue) {
                const uint32_t bits = values_[index].load(std::memory_order_relaxed);
                float value;
                std::memcpy(&value, &bits, sizeof value);
                onValue(index, value);
            }
        }
    }

    void clear() {
        drain([](int, float) {}, [](int) {});
    }

private:
    static constexpr uint8_t kValue = 1;
    static constexpr uint8_t kRepaint = 2;
    std::atomic<uint32_t> values_[kNumParams] = {};
    std::atomic<uint8_t> flags_[kNumParams] = {};
    std::atomic<bool> any_{false};
};

}  // namespace velmora
