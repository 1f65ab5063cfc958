/*
 * Passes samples to the audio thread as records that are swapped whole and freed later. Publishing
 * builds a record, exchanges it for the current one, and puts the old one on a retired list
 * stamped with the block counter. Each publication then sweeps that list, comparing stamps with
 * the counter. A data buffer has one owning record at a time, although several views may point at
 * it.
 */
#include "samples/sample_playback.h"

#include <cstdlib>
#include <new>

namespace velmora {

namespace {

// Keeps a loop only when it lies within the data.
LoopPoints checkedLoop(const LoopPoints& loop, uint32_t frameCount) {
    const double frames = frameCount;
    LoopPoints result;
    if (loop.flag == 1 && loop.start >= 0.0 && loop.start < loop.end && loop.end <= frames) {
        result = loop;
    } else {
        // A rejected loop, including one with NaN points, loses its flag and start, but an end
        // within the data is kept: with 1000 frames, end 400 stays 400 and end 2000 becomes 1000.
        result.flag = 0;
        result.start = 0.0;
        result.end = loop.end >= 0.0 && loop.end <= frames ? loop.end : frames;
    }
    return result;
}

}  // namespace

SamplePlayback::SamplePlayback() : current_(&empty_) {}

SamplePlayback::~SamplePlayback() {
    std::lock_guard lock(mutex_);
    release(current_.load());
    while (retired_ != nullptr) {
        Record* next = retired_->nextRetired;
        release(retired_);
        retired_ = next;
    }
}

const PlayableSample* SamplePlayback::beginBlock() {
    const uint64_t state = blockState_.load(std::memory_order_relaxed);
    // An even state goes up by 1 and an odd one by 2, so 4 becomes 5, and 5 becomes 7 if endBlock
    // was not called. The counter thus changes with each block, which the stamps rely on.
    blockState_.store((state | 1u) + ((state & 1u) << 1), std::memory_order_seq_cst);  // next odd value
    return &current_.load(std::memory_order_seq_cst)->view;
}

void SamplePlayback::endBlock() {
    const uint64_t state = blockState_.load(std::memory_order_relaxed);
    // The test makes a second endBlock harmless: an even counter stays put instead of turning odd
    // with no block running.
    if (state & 1u) blockState_.store(state + 1, std::memory_order_seq_cst);
}

bool SamplePlayback::publish(SampleSlot& slot, const LoopPoints& loop, double previewIncrement) {
    std::lock_guard lock(mutex_);
    Record* next = new (std::nothrow) Record;
    if (next == nullptr) return false;
    PlayableSample& view = next->view;
    const bool hasData = slot.data != nullptr;
    view.data = slot.data;
    view.frameCount = hasData ? slot.frameCount : 0;
    view.bitsPerSample = slot.bitsPerSample;
    view.bytesPerSample = slot.bytesPerSample;
    view.gain = slot.gain;
    view.sampleRate = slot.sampleRate;
    view.loop = checkedLoop(loop, view.frameCount);
    view.previewIncrement = previewIncrement;
    view.serial = nextSerial_++;
    next->buffer = slot.data;
    slot.data = nullptr;
    replace(next);
    return true;
}

bool SamplePlayback::publishLoop(const LoopPoints& loop) {
    std::lock_guard lock(mutex_);
    Record* now = current_.load(std::memory_order_relaxed);
    // Allocated before anything changes, so a failure leaves the current record still owning its
    // buffer.
    Record* next = new (std::nothrow) Record;
    if (next == nullptr) return false;
    next->view = now->view;
    next->view.loop = checkedLoop(loop, now->view.frameCount);
    next->view.serial = nextSerial_++;
    // The audio thread reads only the view, so the buffer's owner can change under it.
    next->buffer = now->buffer;
    // Without this, both records would free the same buffer. A block still reading the old view
    // keeps it alive: if the new record is replaced meanwhile, it gets that block's odd stamp and
    // waits too.
    now->buffer = nullptr;
    replace(next);
    return true;
}

void SamplePlayback::reclaim() {
    std::lock_guard lock(mutex_);
    reclaimLocked();
}

PlayableSample SamplePlayback::current() const {
    std::lock_guard lock(mutex_);
    return current_.load(std::memory_order_relaxed)->view;
}

size_t SamplePlayback::retiredCount() const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const Record* r = retired_; r != nullptr; r = r->nextRetired) ++count;
    return count;
}

void SamplePlayback::replace(Record* next) {
    Record* old = current_.exchange(next, std::memory_order_seq_cst);
    old->retiredAt = blockState_.load(std::memory_order_seq_cst);
    old->nextRetired = retired_;
    retired_ = old;
    // With no block running the stamp is even, so the record just replaced is freed within this
    // call.
    reclaimLocked();
}

void SamplePlayback::reclaimLocked() {
    const uint64_t state = blockState_.load(std::memory_order_seq_cst);
    Record** link = &retired_;
    while (*link != nullptr) {
        Record* record = *link;
        // A record stamped 5 stays while the counter is 5 and goes at 6 or later; one stamped 4
        // goes at once.
        const bool unreadable = (record->retiredAt & 1u) == 0 || state != record->retiredAt;
        if (unreadable) {
            *link = record->nextRetired;
            release(record);
        } else {
            link = &record->nextRetired;
        }
    }
}

void SamplePlayback::release(Record* record) {
    free(record->buffer);
    record->buffer = nullptr;
    // empty_ is a member, not a heap record, so it is only unlinked and never deleted.
    if (record != &empty_) delete record;
}

}  // namespace velmora
