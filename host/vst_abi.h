// The VST 2.x binary interface as a host sees it.
//
// This is the host's own declaration, written from the publicly documented
// layout and numbers. It deliberately shares nothing with the plug-in's
// declaration, so that a wrong number on either side shows up as a failure
// when one talks to the other instead of cancelling out.
//
// Every layout below is checked with static_assert for the LP64 (x86-64,
// AArch64) ABI, which is what Linux plug-ins are built for, and for ILP32
// (32-bit Windows).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vsthost {

// Declared ahead of its definition because the function pointer types below take an AEffect
// pointer, while the struct itself holds members of those types.
struct AEffect;

// Host callback ("audioMaster") and plug-in entry points.
using HostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index,
                                  intptr_t value, void* ptr, float opt);
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index,
                                    intptr_t value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                             int32_t sampleFrames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                   int32_t sampleFrames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);
using PluginEntryProc = AEffect* (*)(HostCallback host);

// Four-character code packed big-end first, as VST uses for magic and IDs.
constexpr int32_t fourCC(char a, char b, char c, char d) {
    // Each char passes through unsigned char first, so a byte of 0x80 or above cannot sign-extend
    // over its neighbours where char is signed; 0xE9 would otherwise widen to 0xFFFFFFE9. The
    // shifts run on uint32_t to keep a large first byte out of a sign bit. For 'V', 's', 't', 'P'
    // the bytes 0x56, 0x73, 0x74 and 0x50 land from top to bottom.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr int32_t kEffectMagic = fourCC('V', 's', 't', 'P');  // 0x56737450
// VST writes its version as a decimal number, so 2400 means 2.4.
constexpr int32_t kHostVstVersion = 2400;

// This memory is shared by two separately built binaries: the plug-in hands its address back from
// the entry point, and both sides reach members by offset. Reordering, resizing or inserting a
// member breaks that agreement, and the static_asserts below stop the build if an offset moves.
// Padding comes from natural alignment, so tighter packing would shift the pointers on LP64.
struct AEffect {
    int32_t magic;
    // On LP64 four bytes of padding follow magic, since an 8-byte pointer starts at 8; on ILP32
    // this sits directly at 4.
    DispatcherProc dispatcher;
    ProcessProc process;  // accumulating; deprecated since 2.4 but still exported
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    // The five int32_t fields before this end at 60 on LP64, so four more padding bytes bring it
    // to 64. On ILP32 they end at 40 and no padding is needed.
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    // Overwrites the output buffers, unlike process, which adds to what they already hold.
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    // Brings the struct to its full size: 136 + 56 = 192 bytes on LP64 and 88 + 56 = 144 on ILP32.
    char future[56];
};

// AEffect::flags
enum EffectFlags : int32_t {
    // Flags combine by bit: an effect with an editor that is a synth and can replace carries 1 +
    // 16 + 256 = 273.
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host -> plug-in, through AEffect::dispatcher.
enum EffectOpcode : int32_t {
    // The numbers are written out because they are what crosses the binary boundary. A renumbered
    // entry would still compile but request a different operation. The meaning of index, value,
    // ptr, opt and the result depends on the opcode.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    // ptr is the address of an ERect pointer, which the plug-in sets to its own rectangle instead
    // of filling one in.
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,
    effEditMouse = 17,
    effEditKey = 18,
    effEditIdle = 19,
    effEditTop = 20,
    effEditSleep = 21,
    effIdentify = 22,
    // ptr is a void** that receives the data address, and the result is the byte count. Index 1
    // selects the current program and 0 the whole bank. effSetChunk uses the same index, but takes
    // the data itself in ptr and its size in value.
    effGetChunk = 23,
    effSetChunk = 24,
    // ptr is a VstEvents block. Send it before the processing call its events belong to, because
    // deltaFrames counts from the start of that block.
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28,
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,
    effGetDestinationBuffer = 37,
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effGetIcon = 54,
    effSetViewPosition = 55,
    effGetParameterProperties = 56,
    effKeysRequired = 57,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Plug-in -> host, through the HostCallback.
enum HostOpcode : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    // Value 5 is skipped, so this number must stay explicit; counting on from
    // audioMasterPinConnected would move the following entries down by one.
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,
    audioMasterTempoAt = 10,
    audioMasterGetNumAutomatableParameters = 11,
    audioMasterGetParameterQuantization = 12,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,
    audioMasterGetNextPlug = 21,
    audioMasterWillReplaceOrAccumulate = 22,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,
    audioMasterGetOutputSpeakerArrangement = 31,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,
    audioMasterCloseWindow = 40,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
    audioMasterEditFile = 47,
    audioMasterGetChunkFile = 48,
    audioMasterGetInputSpeakerArrangement = 49,
};

// Answers to audioMasterGetCurrentProcessLevel.
enum ProcessLevel : int32_t {
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4,
};

// Answers to effGetPlugCategory.
enum PlugCategory : int32_t {
    // A dispatcher conventionally returns 0 for opcodes it does not handle, so this value can also
    // mean that the plug-in gave no answer.
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
};

// Documented buffer lengths, terminating zero included. Many plug-ins
// write more than these, which is why the host hands out larger buffers.
constexpr std::size_t kVstMaxProgNameLen = 24;
constexpr std::size_t kVstMaxParamStrLen = 8;
constexpr std::size_t kVstMaxVendorStrLen = 64;
constexpr std::size_t kVstMaxProductStrLen = 64;
constexpr std::size_t kVstMaxEffectNameLen = 32;
constexpr std::size_t kVstMaxLabelLen = 64;
// Equals the size of shortLabel in VstPinProperties, as kVstMaxLabelLen equals that of label. The
// struct spells its sizes as plain numbers, so changing a constant does not change the layout.
constexpr std::size_t kVstMaxShortLabelLen = 8;

// ---- events -----------------------------------------------------------

enum EventType : int32_t {
    // type is the tag to check before casting a VstEvent pointer: 1 stands for VstMidiEvent and 6
    // for VstMidiSysexEvent.
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// Common header of every event.
struct VstEvent {
    int32_t type;
    int32_t byteSize;  // size of the event minus the type and byteSize fields
    int32_t deltaFrames;
    int32_t flags;
    // The meaning of these bytes depends on type. In a MIDI event, midiData starts at offset 24,
    // which is byte 8 of this array.
    char data[16];
};

enum MidiEventFlags : int32_t {
    kVstMidiEventIsRealtime = 1 << 0,
};

// Begins with the same four int32_t fields as VstEvent, so it can travel as a VstEvent pointer and
// be cast back by type. Its byteSize of 24 is the total of 32 minus the 8 bytes of type and
// byteSize.
struct VstMidiEvent {
    int32_t type;  // kVstMidiType
    int32_t byteSize;  // 24
    int32_t deltaFrames;  // offset into the next processed block
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];  // status, data1, data2, 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The message bytes stay outside the struct: sysexDump points to dumpBytes bytes, and that buffer
// must remain alive for as long as the event is in use.
struct VstMidiSysexEvent {
    int32_t type;  // kVstSysExType
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t dumpBytes;
    // The five int32_t fields take 20 bytes. LP64 pads them to 24 and three 8-byte members end at
    // 48; ILP32 adds three 4-byte members and ends at 32.
    intptr_t resvd1;
    char* sysexDump;
    intptr_t resvd2;
};

// A block of events. The array is declared with two entries but really holds
// numEvents pointers; senders allocate it larger.
struct VstEvents {
    int32_t numEvents;
    intptr_t reserved;
    // Holds pointers, so the events must outlive the block's use. Space for five on LP64 is 16 + 5
    // * 8 = 56 bytes, whereas sizeof(VstEvents) covers just two, at 32.
    VstEvent* events[2];
};

// ---- transport --------------------------------------------------------

enum TimeInfoFlags : int32_t {
    // Bits 0 to 7 report transport and automation state, while those from bit 8 up mark which
    // VstTimeInfo fields hold usable values. Playing with a valid tempo, for example, is 2 + 1024
    // = 1026.
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// Eight doubles fill 64 bytes and six int32_t fields add 24, giving 88 without padding for either
// pointer size. Check the matching validity bit in flags before reading an optional field.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    // Counted in quarter notes: at a tempo of 120, one second of playback advances it by 2.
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

// ---- pins and editor --------------------------------------------------

enum PinFlags : int32_t {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// The parts add up to 64 + 4 + 4 + 8 + 48 = 128 bytes, so future must shrink if a field is ever
// added.
struct VstPinProperties {
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

// Stores edges, not a size: width is right - left and height is bottom - top. Note that top comes
// before left.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// ---- layout checks: LP64, and ILP32 for 32-bit Windows hosts -----------

static_assert(sizeof(void*) == 8 || sizeof(void*) == 4, "this declaration is written for 64-bit and 32-bit pointers");

// The structs checked here contain no pointers, so one number serves both ABIs.
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, detune) == 28);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(sizeof(ERect) == 8);

// The AEffect fields and the pointer-holding events at their offsets for each pointer size.
constexpr std::size_t kPointerSize = sizeof(void*);
// Picks the expected number for the pointer size being compiled: abiOffset(8, 4) is 8 on LP64 and
// 4 on ILP32. Being constexpr, it can be used inside static_assert.
constexpr std::size_t abiOffset(std::size_t lp64, std::size_t ilp32) { return kPointerSize == 8 ? lp64 : ilp32; }

static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == abiOffset(8, 4));
static_assert(offsetof(AEffect, process) == abiOffset(16, 8));
static_assert(offsetof(AEffect, setParameter) == abiOffset(24, 12));
static_assert(offsetof(AEffect, getParameter) == abiOffset(32, 16));
static_assert(offsetof(AEffect, numPrograms) == abiOffset(40, 20));
static_assert(offsetof(AEffect, numParams) == abiOffset(44, 24));
static_assert(offsetof(AEffect, numInputs) == abiOffset(48, 28));
static_assert(offsetof(AEffect, numOutputs) == abiOffset(52, 32));
static_assert(offsetof(AEffect, flags) == abiOffset(56, 36));
static_assert(offsetof(AEffect, resvd1) == abiOffset(64, 40));
static_assert(offsetof(AEffect, resvd2) == abiOffset(72, 44));
static_assert(offsetof(AEffect, initialDelay) == abiOffset(80, 48));
static_assert(offsetof(AEffect, realQualities) == abiOffset(84, 52));
static_assert(offsetof(AEffect, offQualities) == abiOffset(88, 56));
static_assert(offsetof(AEffect, ioRatio) == abiOffset(92, 60));
static_assert(offsetof(AEffect, object) == abiOffset(96, 64));
static_assert(offsetof(AEffect, user) == abiOffset(104, 68));
static_assert(offsetof(AEffect, uniqueID) == abiOffset(112, 72));
static_assert(offsetof(AEffect, version) == abiOffset(116, 76));
static_assert(offsetof(AEffect, processReplacing) == abiOffset(120, 80));
static_assert(offsetof(AEffect, processDoubleReplacing) == abiOffset(128, 84));
static_assert(offsetof(AEffect, future) == abiOffset(136, 88));
// Checks the total as well as the offsets, because a change in the length of future would leave
// the offsets intact.
static_assert(sizeof(AEffect) == abiOffset(192, 144));

static_assert(sizeof(VstMidiSysexEvent) == abiOffset(48, 32));
static_assert(offsetof(VstEvents, reserved) == abiOffset(8, 4));
// Depends on reserved being pointer-sized: numEvents plus padding takes 8 bytes on LP64, then
// reserved takes 8 more. On ILP32 the two take 4 bytes each.
static_assert(offsetof(VstEvents, events) == abiOffset(16, 8));

}  // namespace vsthost
