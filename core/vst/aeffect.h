// The VST 2.x binary interface as the plug-in sees it: record layouts, opcode and flag numbers.
// Declared here from the public facts of the interface; the host side keeps its own copy in
// host/ so that a wrong constant shows up against third-party plug-ins and hosts.
#pragma once

#include <cstdint>

namespace vst {

// Packs four characters into one number with the first in the top byte, so 'V', 's', 't', 'P' give
// 0x56737450. The cast to uint8_t comes first because char may be signed: a character above 127
// would otherwise widen to a negative number and fill the bytes above its own with ones.
constexpr int32_t fourCC(char a, char b, char c, char d) {
    return (int32_t(uint8_t(a)) << 24) | (int32_t(uint8_t(b)) << 16) | (int32_t(uint8_t(c)) << 8) |
           int32_t(uint8_t(d));
}

constexpr int32_t kEffectMagic = fourCC('V', 's', 't', 'P');
// The interface's version as both sides report it: 2.4.
constexpr int32_t kVstVersion = 2400;

struct AEffect;

using AudioMasterCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t sampleFrames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

// The record both sides read by offset, so the order and width of the fields are the contract and
// nothing may be inserted, removed or resized. Padding follows natural alignment: where pointers
// take eight bytes, four unused bytes sit between magic and dispatcher.
struct AEffect {
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // accumulating
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    // A combination of EffectFlags bits.
    int32_t flags;
    intptr_t reserved1;
    intptr_t reserved2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    // The way back from the C record to the C++ object: the bridge functions receive just the
    // AEffect and find their instance through this pointer.
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Each value is a single bit, so flags can be set and cleared independently. Bits 6, 7, 10 and 11
// have no name here.
enum EffectFlags : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1,
    effFlagsHasVu = 1 << 2,
    effFlagsCanMono = 1 << 3,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in.
enum EffectOpcode : int32_t {
    // The numbers are the protocol itself. The gaps, such as 9 or 16 to 18, must stay, so a new
    // opcode needs its explicit value.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    // ptr is where the plug-in stores the address of its data, a nonzero index asks for the
    // current program instead of the bank, and the result is the size in bytes.
    effGetChunk = 23,
    // Here ptr is the data itself and value its size in bytes; index has the same meaning as for
    // effGetChunk.
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetVstVersion = 58,
    effEditKeyDown = 59,  // index: the character, value: the virtual key, opt: the modifiers
};

// Plug-in to host.
enum HostOpcode : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterUpdateDisplay = 42,
};

enum PlugCategory : int32_t {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

// Buffer sizes the interface promises, terminator included.
constexpr int kMaxProgNameLen = 24;
constexpr int kMaxParamStrLen = 32;  // what hosts give in practice; the nominal figure is 8
constexpr int kMaxEffectNameLen = 32;
constexpr int kMaxVendorStrLen = 64;
constexpr int kMaxProductStrLen = 64;
constexpr int kMaxPinLabelLen = 64;
constexpr int kMaxPinShortLabelLen = 8;

// The order is top, left, bottom, right, not the usual left first. Width is right minus left and
// height is bottom minus top, in 16-bit values.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

enum EventType : int32_t {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common shape of events: type tells which record the pointer really leads to, and the first
// four fields lie at the same offsets in VstMidiEvent, so they can be read before casting.
struct VstEvent {
    int32_t type;
    int32_t byteSize;  // size of the record after these two fields
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

// A VstEvent whose type is kVstMidiType. The record has 32 bytes, so byteSize, which leaves out
// the first two fields, is 24.
struct VstMidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A record of variable length: loop up to numEvents, not up to the declared two, and allocate room
// for the pointers beyond the second when building a longer list.
struct VstEvents {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];  // numEvents entries in truth
};

// The low four bits describe the transport; bits 8 to 15 tell which fields of VstTimeInfo hold
// real values. A field whose bit is clear must not be relied on.
enum TimeInfoFlags : int32_t {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};

enum PinFlags : int32_t {
    kVstPinIsActive = 1,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

struct VstPinProperties {
    char label[kMaxPinLabelLen];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[kMaxPinShortLabelLen];
    char future[48];
};

// These records hold no pointers, so their sizes are the same in 32-bit and 64-bit builds and one
// number can pin each. VstTimeInfo, for example, is eight doubles and six 32-bit integers: 64 + 24
// = 88.
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(sizeof(VstTimeInfo) == 88);

}  // namespace vst
