// Hands samples from the threads that load them to the audio thread.
//
// Protocol (one SamplePlayback per slot the engine plays: each row, and the preview):
//
// - Audio thread, once per block: `const PlayableSample* s = beginBlock();` then read s
//   (never null; an empty sample when nothing is loaded) for the whole block, then
//   `endBlock();`. The view does not change under the block: a load publishes a new view
//   instead of changing this one. beginBlock and endBlock never block and never allocate.
//   At most one block runs at a time (the host does not overlap process calls).
// - Loading side (any other thread): publish() or publishLoop() builds a new view and
//   swaps it in with one atomic store; the block that starts next sees it whole (data,
//   frame count, format and loop together). Calls are serialised by an internal mutex.
// - The view (and buffer) that a publication replaces is retired, stamped with the audio
//   thread's block state at that moment. It is freed, at the next publication or
//   reclaim(), once the audio thread cannot read it any more: either no block was running
//   when it was replaced, or the block state has moved on since (that block ended or a new
//   one began, and every new block reads the new view). Loads may follow each other faster
//   than blocks: every replaced view waits in the retired list for its own turn.
// - Destruction frees everything: the audio thread must no longer call beginBlock.
//
// The ordering argument: beginBlock stores the new block state before it reads the
// current view, and publication exchanges the view before it reads the block state (all
// sequentially consistent). So a block that can still see a replaced view has stored its
// state before the stamp was read, and the stamp shows it running.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "samples/playable_sample.h"
#include "samples/sample_slot.h"

namespace velmora {

class SamplePlayback {
public:
    SamplePlayback();
    ~SamplePlayback();
    SamplePlayback(const SamplePlayback&) = delete;
    SamplePlayback& operator=(const SamplePlayback&) = delete;

    // --- Audio thread ---
    const PlayableSample* beginBlock();
    void endBlock();

    // --- Loading side ---

    // Publishes the slot's sample with these loop points and takes over its data buffer
    // (slot.data becomes null). False, with the slot untouched, when memory runs out. Loop
    // points that do not lie within the frame count are dropped (no loop, end = frame count).
    bool publish(SampleSlot& slot, const LoopPoints& loop, double previewIncrement = 0.0);

    // Publishes the current sample with new loop points (the buffer is shared). False when
    // memory runs out; the old loop stays.
    bool publishLoop(const LoopPoints& loop);

    // Frees what the audio thread can no longer read.
    void reclaim();

    // The view most recently published (loading side; stays valid until the next call).
    PlayableSample current() const;

    // Retired views not yet freed (for tests and diagnostics).
    size_t retiredCount() const;

private:
    struct Record {
        PlayableSample view;
        uint8_t* buffer = nullptr;  // owned; moves to the next record when that shares it
        uint64_t retiredAt = 0;
        Record* nextRetired = nullptr;
    };

    void replace(Record* next);
    void reclaimLocked();
    void release(Record* record);

    std::atomic<Record*> current_;
    // Odd while a block runs, even between blocks; only the audio thread writes it, and
    // every block moves it on.
    std::atomic<uint64_t> blockState_{0};

    mutable std::mutex mutex_;  // loading side
    Record* retired_ = nullptr;
    uint64_t nextSerial_ = 1;
    Record empty_;
};

}  // namespace velmora
