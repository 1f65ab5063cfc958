/*
 * Packs the path into zero-padded 64-bit words, so that copying and comparing it are loops over
 * atomics, and compares loops only after converting the markers with the copied frame count.
 */
#include "samples/settled_sample.h"

#include <cstring>

#include "samples/loop_markers.h"

namespace velmora {

namespace {

// The path as whole words, zero-padded after its end.
void packPath(const char* path, uint64_t* words, int count) {
    // The zeros make equal paths give equal words, whatever the caller's buffer holds after the
    // terminator.
    char bytes[kSamplePathSize] = {};
    memcpy(bytes, path, strnlen(path, kSamplePathSize - 1));
    memcpy(words, bytes, size_t(count) * sizeof(uint64_t));
}

}  // namespace

void SettledSample::copy(const SettledFields& fields) {
    uint64_t words[kWords];
    packPath(fields.path, words, kWords);
    // With one writer at a time, a load and two stores suffice: 6 becomes 7 during the copy, then
    // 8.
    const uint32_t start = sequence_.load();
    sequence_.store(start + 1);
    for (int i = 0; i < kWords; ++i) path_[i] = words[i];
    loaded_ = fields.loaded;
    loading_ = fields.loading;
    keptChannel_ = fields.keptChannel;
    frameCount_ = fields.frameCount;
    loopFlag_ = fields.loop.flag;
    loopStart_ = fields.loop.start;
    loopEnd_ = fields.loop.end;
    sequence_.store(start + 2);
}

bool SettledSample::unchangedBy(const char* stored, int channel, double loopStartMarker, double loopEndMarker) const {
    const uint32_t before = sequence_.load();
    // Without this, a read wholly inside one copy would find the same odd count twice and accept
    // mixed fields.
    if (before & 1u) return false;
    uint64_t words[kWords];
    packPath(stored, words, kWords);
    bool same = true;
    for (int i = 0; i < kWords && same; ++i) same = path_[i] == words[i];
    same = same && !loading_;
    if (same && loaded_) {
        const int32_t kept = keptChannel_;
        const LoopPoints loop = loopFromMarkers(frameCount_, loopStartMarker, loopEndMarker);
        // A negative kept channel matches either choice.
        same = (kept < 0 || kept == channel) && loop.flag == loopFlag_ && loop.start == loopStart_ &&
               loop.end == loopEnd_;
    }
    return same && sequence_.load() == before;
}

}  // namespace velmora
