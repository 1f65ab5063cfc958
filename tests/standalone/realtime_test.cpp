// What the standalone's drivers call on their audio thread, the instrument's render with the
// block's MIDI, takes no lock and allocates nothing once it runs: notes, chords, releases and
// blocks longer than the engine was told of.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/support/lock_counter.h"
#include "tools/standalone/instrument_host.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using velmora::linux_platform::DriverMidiEvent;

TEST(StandaloneRealtime, RenderTakesNoLockAndAllocatesNothing) {
    velmora::standalone::InstrumentHost host(false);
    host.start(48000, 256);
    std::vector<float> left(1024), right(1024);
    const DriverMidiEvent warm[] = {{0, {0x90, 60, 100}}, {100, {0x80, 60, 0}}};
    host.render(warm, 2, left.data(), right.data(), 256);  // first blocks may set things up

    std::vector<DriverMidiEvent> chord;
    for (uint8_t note = 48; note < 60; ++note) chord.push_back({int32_t(note - 48) * 20, {0x90, note, 110}});
    const DriverMidiEvent release[] = {{5, {0xB0, 64, 0}}, {7, {0x80, 48, 0}}, {900, {0x80, 50, 0}}};
    velmora::test::LockWatch watch;
    counting.store(true);
    for (int block = 0; block < 200; ++block) {
        if (block % 50 == 0) host.render(chord.data(), int(chord.size()), left.data(), right.data(), 256);
        else if (block % 50 == 25) host.render(release, 3, left.data(), right.data(), 1000);  // in parts
        else host.render(nullptr, 0, left.data(), right.data(), 256);
    }
    counting.store(false);
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(watch.locks(), 0);
    host.stopAudio();
}

}  // namespace
