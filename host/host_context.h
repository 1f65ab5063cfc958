// What the host tells a plug-in about itself, and what it records of the
// plug-in's calls back into it.
//
// One HostContext belongs to one loaded plug-in (see Plugin::host()). The
// settings are meant to be changed between processing calls; the records
// may be written from any thread the plug-in calls back on, and reading
// them returns a copy.
#pragma once

#include "host/vst_abi.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vsthost {

// One audioMasterAutomate call: the plug-in says parameter `index` now has `value`.
struct AutomationRecord {
    int32_t index;
    float value;
};

// One audioMasterBeginEdit / audioMasterEndEdit call.
struct EditGestureRecord {
    int32_t index;
    bool begin;
};

// Everything the plug-in asked for that is neither automation nor MIDI.
struct HostRequestCounts {
    int wantMidi = 0;
    int updateDisplay = 0;
    int idle = 0;
    int sizeWindow = 0;
    int lastSizeWidth = 0;  // from the last audioMasterSizeWindow
    int lastSizeHeight = 0;
};

class HostContext {
public:
    // Written by audioMasterGetVendorString and audioMasterGetProductString.
    static constexpr const char* kHostName = "Velmora host";

    HostContext();

    // ---- answers given to the plug-in ----

    // audioMasterGetSampleRate; also kept in the time info's sampleRate.
    void setSampleRate(double rate);
    double sampleRate() const;

    // audioMasterGetBlockSize.
    void setBlockSize(int32_t frames);
    int32_t blockSize() const;

    // audioMasterGetCurrentProcessLevel answers kVstProcessLevelUser outside
    // processing calls, and inside them kVstProcessLevelRealtime, or
    // kVstProcessLevelOffline when offline rendering is on.
    void setOfflineRendering(bool offline);
    bool offlineRendering() const;
    int32_t processLevel() const;

    // audioMasterGetTime answers a pointer to a copy of this, or null while
    // time info is turned off. The default is 120 BPM, 4/4, stopped, at
    // sample 0, with tempo, PPQ, bar and time signature marked valid.
    void setTimeInfo(const VstTimeInfo& info);
    VstTimeInfo timeInfo() const;
    void setTimeInfoEnabled(bool enabled);
    bool timeInfoEnabled() const;

    // Shorthands for the common fields; they keep the validity flags set.
    void setTempo(double bpm);
    void setSamplePosition(double samples);  // also moves ppqPos and barStartPos
    void setPlaying(bool playing);

    // Moves the transport on by `frames` at the current tempo. The host
    // never does this by itself: a renderer calls it after each block.
    void advanceTime(int32_t frames);

    // ---- records of the plug-in's calls ----

    std::vector<AutomationRecord> automation() const;
    std::vector<EditGestureRecord> editGestures() const;
    std::vector<VstMidiEvent> midiOut() const;  // copies, in arrival order
    HostRequestCounts requests() const;
    void clearRecords();

    // ---- used by the host callback ----

    // Answers one host-callback call. `effect` may be null (the entry call).
    intptr_t answer(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                    float opt);

    // Marks the calling thread as inside a processing call for as long as
    // the scope lives, which is what the process level answer depends on.
    class ProcessingScope {
    public:
        ProcessingScope();
        ~ProcessingScope();
        ProcessingScope(const ProcessingScope&) = delete;
        ProcessingScope& operator=(const ProcessingScope&) = delete;
    };

    // The strings audioMasterCanDo answers 1 for.
    static bool hostCanDo(const char* what);

private:
    void recordEvents(const VstEvents* events);
    void syncPositionFields();  // ppqPos and barStartPos from samplePos, under lock

    mutable std::mutex mutex_;
    double sampleRate_ = 44100.0;
    int32_t blockSize_ = 512;
    bool offline_ = false;
    bool timeEnabled_ = true;
    VstTimeInfo time_{};
    VstTimeInfo answered_{};  // what the last audioMasterGetTime pointed at

    std::vector<AutomationRecord> automation_;
    std::vector<EditGestureRecord> gestures_;
    std::vector<VstMidiEvent> midiOut_;
    HostRequestCounts requests_;
};

}  // namespace vsthost
