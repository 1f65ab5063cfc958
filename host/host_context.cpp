/*
 * Answers a plug-in's host opcodes from stored settings and a transport clock, and logs what the
 * plug-in reports. One mutex guards the settings, the time and the records; only the processing
 * depth lies outside it, being per thread. Changes to rate, tempo or position recompute the
 * derived time fields under the same lock. The mutex is not recursive, so code that holds it must
 * not call the methods that lock it themselves.
 */
#include "host/host_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vsthost {

namespace {

// A depth rather than a flag, so that leaving a nested scope does not end the outer one. Being per
// thread, it lets a call from another thread still get the user level while audio is being
// processed.
thread_local int processingDepth = 0;

constexpr int32_t kDefaultTimeFlags = kVstTempoValid | kVstPpqPosValid | kVstBarsValid |
                                      kVstTimeSigValid | kVstNanosValid;

// Host strings are written into buffers the plug-in sizes for the documented
// limit, so never write more than that.
void writeHostString(void* ptr, std::size_t limit) {
    if (ptr == nullptr) return;
    auto* out = static_cast<char*>(ptr);
    // One byte is kept for the terminator: a limit of 8 would give 7 characters and a zero. The
    // limit must be at least 1, or the subtraction wraps around.
    const std::size_t length = std::min(std::strlen(HostContext::kHostName), limit - 1);
    std::memcpy(out, HostContext::kHostName, length);
    out[length] = '\0';
}

}  // namespace

HostContext::ProcessingScope::ProcessingScope() { ++processingDepth; }
HostContext::ProcessingScope::~ProcessingScope() { --processingDepth; }

HostContext::HostContext() {
    time_.sampleRate = sampleRate_;
    time_.tempo = 120.0;
    time_.timeSigNumerator = 4;
    time_.timeSigDenominator = 4;
    time_.flags = kDefaultTimeFlags;
}

void HostContext::setSampleRate(double rate) {
    std::lock_guard lock(mutex_);
    sampleRate_ = rate;
    time_.sampleRate = rate;
    // The same sample position means another time at another rate: sample 48000 is 1 second at
    // 48000 Hz but 0.5 seconds at 96000 Hz.
    syncPositionFields();
}

double HostContext::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void HostContext::setBlockSize(int32_t frames) {
    std::lock_guard lock(mutex_);
    blockSize_ = frames;
}

int32_t HostContext::blockSize() const {
    std::lock_guard lock(mutex_);
    return blockSize_;
}

void HostContext::setOfflineRendering(bool offline) {
    std::lock_guard lock(mutex_);
    offline_ = offline;
}

bool HostContext::offlineRendering() const {
    std::lock_guard lock(mutex_);
    return offline_;
}

// The depth needs no lock because it belongs to the calling thread. offlineRendering takes the
// mutex, so this must not be called with it held.
int32_t HostContext::processLevel() const {
    if (processingDepth == 0) return kVstProcessLevelUser;
    return offlineRendering() ? kVstProcessLevelOffline : kVstProcessLevelRealtime;
}

void HostContext::setTimeInfo(const VstTimeInfo& info) {
    std::lock_guard lock(mutex_);
    // Stored exactly as given, flags included. The caller's ppqPos and barStartPos stay until a
    // rate, tempo or position change, or advanceTime, recomputes them.
    time_ = info;
}

VstTimeInfo HostContext::timeInfo() const {
    std::lock_guard lock(mutex_);
    return time_;
}

void HostContext::setTimeInfoEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    timeEnabled_ = enabled;
}

bool HostContext::timeInfoEnabled() const {
    std::lock_guard lock(mutex_);
    return timeEnabled_;
}

void HostContext::setTempo(double bpm) {
    std::lock_guard lock(mutex_);
    time_.tempo = bpm;
    // Set again because setTimeInfo may have replaced the flags without it.
    time_.flags |= kVstTempoValid;
    syncPositionFields();
}

void HostContext::setSamplePosition(double samples) {
    std::lock_guard lock(mutex_);
    time_.samplePos = samples;
    syncPositionFields();
}

void HostContext::setPlaying(bool playing) {
    std::lock_guard lock(mutex_);
    const bool was = (time_.flags & kVstTransportPlaying) != 0;
    if (playing) {
        time_.flags |= kVstTransportPlaying;
    } else {
        time_.flags &= ~kVstTransportPlaying;
    }
    // Raised only on a real transition: a second setPlaying(true) adds nothing, but also does not
    // clear a change that is still pending. The flag then stays up until advanceTime.
    if (was != playing) time_.flags |= kVstTransportChanged;
}

void HostContext::advanceTime(int32_t frames) {
    std::lock_guard lock(mutex_);
    // The position moves whether or not the playing flag is set, so a caller that wants a stopped
    // transport to stand still must not call this.
    time_.samplePos += frames;
    // Ends the transport change once a block has passed, so the plug-in sees it for the block in
    // which it happened.
    time_.flags &= ~kVstTransportChanged;
    syncPositionFields();
}

// Expects the caller to hold mutex_. The time info's own rate is preferred, with sampleRate_ as
// the fallback when setTimeInfo supplied none; if neither is positive, the derived fields keep
// their old values.
void HostContext::syncPositionFields() {
    const double rate = time_.sampleRate > 0.0 ? time_.sampleRate : sampleRate_;
    if (rate <= 0.0) return;
    const double seconds = time_.samplePos / rate;
    time_.nanoSeconds = seconds * 1e9;
    // Sample 132300 at 44100 Hz is 3 seconds, which at 120 BPM is 6 quarter notes; in 4/4 the bar
    // then starts at 4.
    time_.ppqPos = seconds * time_.tempo / 60.0;
    if (time_.timeSigNumerator > 0 && time_.timeSigDenominator > 0) {
        // Bar length in quarter notes: 6/8 gives 4 * 6 / 8 = 3, so position 7 lies in the bar that
        // starts at 6. The check above keeps a zero time signature from dividing by zero.
        const double barQuarters = 4.0 * time_.timeSigNumerator / time_.timeSigDenominator;
        time_.barStartPos = std::floor(time_.ppqPos / barQuarters) * barQuarters;
    }
}

std::vector<AutomationRecord> HostContext::automation() const {
    std::lock_guard lock(mutex_);
    return automation_;
}

std::vector<EditGestureRecord> HostContext::editGestures() const {
    std::lock_guard lock(mutex_);
    return gestures_;
}

std::vector<VstMidiEvent> HostContext::midiOut() const {
    std::lock_guard lock(mutex_);
    return midiOut_;
}

HostRequestCounts HostContext::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HostContext::clearRecords() {
    std::lock_guard lock(mutex_);
    automation_.clear();
    gestures_.clear();
    midiOut_.clear();
    requests_ = {};
}

bool HostContext::hostCanDo(const char* what) {
    if (what == nullptr) return false;
    static constexpr const char* kCanDo[] = {
        "sendVstEvents",    "sendVstMidiEvent",    "sendVstTimeInfo",
        "receiveVstEvents", "receiveVstMidiEvent",
    };
    for (const char* known : kCanDo) {
        // The whole string must match, including case.
        if (std::strcmp(what, known) == 0) return true;
    }
    return false;
}

void HostContext::recordEvents(const VstEvents* events) {
    if (events == nullptr) return;
    // Held for the whole batch, so events from another thread cannot land in the middle of it.
    std::lock_guard lock(mutex_);
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // The type is checked before the copy because other event types need not have the layout
        // of a VstMidiEvent.
        if (event == nullptr || event->type != kVstMidiType) continue;
        VstMidiEvent copy;
        // Copied by value, so the record does not depend on the plug-in keeping its event alive
        // after the call.
        std::memcpy(&copy, event, sizeof copy);
        midiOut_.push_back(copy);
    }
}

intptr_t HostContext::answer(AEffect* /*effect*/, int32_t opcode, int32_t index, intptr_t value,
                             void* ptr, float opt) {
    switch (opcode) {
        case audioMasterVersion:
            return kHostVstVersion;

        case audioMasterAutomate: {
            std::lock_guard lock(mutex_);
            automation_.push_back({index, opt});
            return 0;
        }

        case audioMasterBeginEdit:
        case audioMasterEndEdit: {
            std::lock_guard lock(mutex_);
            // Begin and end share one list, which preserves how gestures on different parameters
            // overlap.
            gestures_.push_back({index, opcode == audioMasterBeginEdit});
            return 1;
        }

        case audioMasterGetTime: {
            std::lock_guard lock(mutex_);
            if (!timeEnabled_) return 0;
            // The plug-in gets a pointer to this separate copy, so later setter calls do not alter
            // what it is reading. The contents hold until the next audioMasterGetTime on this
            // context overwrites them.
            answered_ = time_;
            return reinterpret_cast<intptr_t>(&answered_);
        }

        case audioMasterProcessEvents:
            // No lock is taken in this case, since recordEvents takes it; the same goes for the
            // sample rate, block size and process level answers below.
            recordEvents(static_cast<const VstEvents*>(ptr));
            return 1;

        case audioMasterWantMidi: {
            std::lock_guard lock(mutex_);
            ++requests_.wantMidi;
            return 1;
        }

        case audioMasterIdle: {
            std::lock_guard lock(mutex_);
            ++requests_.idle;
            return 0;
        }

        case audioMasterUpdateDisplay: {
            std::lock_guard lock(mutex_);
            ++requests_.updateDisplay;
            return 1;
        }

        case audioMasterSizeWindow: {
            // There is no host window to resize; the request is only noted.
            std::lock_guard lock(mutex_);
            ++requests_.sizeWindow;
            // The width arrives in index and the height in value.
            requests_.lastSizeWidth = index;
            requests_.lastSizeHeight = static_cast<int>(value);
            return 0;
        }

        case audioMasterGetSampleRate:
            // Any fraction is dropped by the cast: 44100.5 is answered as 44100.
            return static_cast<intptr_t>(sampleRate());

        case audioMasterGetBlockSize:
            return blockSize();

        case audioMasterGetCurrentProcessLevel:
            return processLevel();

        case audioMasterGetVendorString:
            writeHostString(ptr, kVstMaxVendorStrLen);
            return 1;

        case audioMasterGetProductString:
            writeHostString(ptr, kVstMaxProductStrLen);
            return 1;

        case audioMasterGetVendorVersion:
            return 1;

        case audioMasterCanDo:
            return hostCanDo(static_cast<const char*>(ptr)) ? 1 : 0;

        default:
            return 0;
    }
}

}  // namespace vsthost
