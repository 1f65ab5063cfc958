// What the fake plug-in remembers of the host's calls, read by the tests
// through the exported fakePluginState().
#pragma once

#include "host/vst_abi.h"

#include <cstdint>

namespace fake {

// Actions the fake plug-in performs on effVendorSpecific, `index` choosing.
enum Action : int32_t {
    kAutomate = 1,         // audioMasterAutomate(value, opt)
    kSendMidiOut = 2,      // audioMasterProcessEvents with two notes and one sysex
    kGetTime = 3,          // audioMasterGetTime; copies it to ptr, answers 0 on null
    kHostCanDo = 4,        // audioMasterCanDo(ptr)
    kVendorString = 5,     // audioMasterGetVendorString into ptr
    kProductString = 6,    // audioMasterGetProductString into ptr
    kSampleRate = 7,       // audioMasterGetSampleRate
    kBlockSize = 8,        // audioMasterGetBlockSize
    kProcessLevel = 9,     // audioMasterGetCurrentProcessLevel
    kWantMidi = 10,        // audioMasterWantMidi
    kBeginEdit = 11,       // audioMasterBeginEdit(value)
    kEndEdit = 12,         // audioMasterEndEdit(value)
    kHostVersion = 13,     // audioMasterVersion
};

constexpr int kMaxReceived = 16;

struct State {
    intptr_t hostVersionAtEntry;
    int opens;
    int closes;
    int mainsOn;
    int mainsOff;
    int startProcess;
    int stopProcess;
    float sampleRate;
    intptr_t blockSize;
    int eventBlocks;
    int receivedCount;
    vsthost::VstMidiEvent received[kMaxReceived];
    intptr_t levelInProcess;   // process level answered during processReplacing
    double tempoInProcess;     // tempo answered during processReplacing, -1 when null
    int editorOpens;
    int editorCloses;
    int setProgramBrackets;    // effBeginSetProgram..effEndSetProgram pairs seen
};

using StateProc = State* (*)();
using ResetProc = void (*)();
constexpr const char* kStateSymbol = "fakePluginState";
constexpr const char* kResetSymbol = "fakePluginReset";

// Identity the tests check.
constexpr int32_t kUniqueId = vsthost::fourCC('T', 's', 't', '1');
constexpr int32_t kVersion = 7;
constexpr int32_t kNumPrograms = 3;
constexpr int32_t kNumParams = 2;
constexpr int32_t kVendorVersion = 42;
constexpr const char* kLongParamName = "A very long parameter name";  // parameter 1

}  // namespace fake
