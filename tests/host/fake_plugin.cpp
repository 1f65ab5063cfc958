// A small plug-in written for the host tests. Its dispatcher calls back into
// the host on request (effVendorSpecific), so each host answer can be checked
// from the plug-in's side, and it records what the host sent it.
#include "tests/host/fake_plugin_state.h"

#include <cstdio>
#include <cstring>

using namespace vsthost;

namespace {

// Everything the tests read back lands here: the dispatcher and process functions write it, and
// fakePluginState hands out its address. Being static, it survives the deletion of the effect for
// as long as the binary stays loaded.
fake::State state{};
// Set by VSTPluginMain before anything else runs, and used by every call back into the host. There
// is one per loaded binary, so a later entry call replaces it for all effects.
HostCallback host = nullptr;

// Parameters belong to the binary, not to an effect or a program, so changes carry over to the
// next effect until fakePluginReset.
float params[fake::kNumParams] = {0.5f, 0.0f};
char programNames[fake::kNumPrograms][kVstMaxProgNameLen] = {"Init", "Bass", "Lead"};
int32_t currentProgram = 0;
// Static because effEditGetRect gives the host a pointer to it rather than a copy.
ERect editorSize{0, 0, 200, 300};

// Writes at most limit - 1 characters and a terminator, cutting longer text, so limit must not
// exceed the size of the destination. The text goes through "%s", so a percent sign in a program
// name is copied literally.
void copyText(void* ptr, const char* text, std::size_t limit) {
    std::snprintf(static_cast<char*>(ptr), limit, "%s", text);
}

// Sends note-on, sysex and note-off to the host as one block. The events live on this stack frame,
// so a host that wants them after the callback returns must copy them.
intptr_t sendMidiOut(AEffect* effect) {
    VstMidiEvent on{};
    on.type = kVstMidiType;
    // By the VST convention the size excludes the type and byteSize fields, two 32-bit integers.
    on.byteSize = sizeof(VstMidiEvent) - 8;
    on.deltaFrames = 3;
    on.midiData[0] = static_cast<char>(0x91);
    on.midiData[1] = 64;
    on.midiData[2] = 90;
    // The note-off starts as a copy so that both events carry note 64; only time, status and
    // velocity differ.
    VstMidiEvent off = on;
    off.deltaFrames = 7;
    off.midiData[0] = static_cast<char>(0x81);
    off.midiData[2] = 0;
    char dump[4] = {static_cast<char>(0xf0), 0x7d, 0x01, static_cast<char>(0xf7)};
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof(VstMidiSysexEvent) - 8;
    sysex.dumpBytes = sizeof dump;
    sysex.sysexDump = dump;

    // The head has slots for two event pointers; more[0] directly after it holds the third, so a
    // host indexing up to numEvents finds all three.
    struct {
        VstEvents head;
        VstEvent* more[1];
    } block{};
    block.head.numEvents = 3;
    block.head.events[0] = reinterpret_cast<VstEvent*>(&on);
    // The sysex sits between the notes so that a host which stops at the first event it doesn't
    // keep would miss the note-off.
    block.head.events[1] = reinterpret_cast<VstEvent*>(&sysex);
    block.more[0] = reinterpret_cast<VstEvent*>(&off);
    return host(effect, audioMasterProcessEvents, 0, 0, &block, 0.0f);
}

// Turns one requested action into one host callback and passes the answer back, so a test sees
// what a plug-in would see. The use of value, ptr and opt depends on the action; where text is
// asked for, ptr must have room for the host's string.
intptr_t act(AEffect* effect, int32_t action, intptr_t value, void* ptr, float opt) {
    switch (action) {
        case fake::kAutomate:
            // The parameter index arrives in value, because the dispatcher's index argument
            // already carries the action.
            return host(effect, audioMasterAutomate, static_cast<int32_t>(value), 0, nullptr, opt);
        case fake::kSendMidiOut:
            return sendMidiOut(effect);
        case fake::kGetTime: {
            // The host answers with the address of its own structure, cast to an integer, or 0
            // when it has no time to give. Copying it leaves the caller with a snapshot that later
            // host changes don't touch.
            const intptr_t answer = host(effect, audioMasterGetTime, 0, value, nullptr, 0.0f);
            if (answer == 0) return 0;
            std::memcpy(ptr, reinterpret_cast<const VstTimeInfo*>(answer), sizeof(VstTimeInfo));
            return 1;
        }
        case fake::kHostCanDo:
            return host(effect, audioMasterCanDo, 0, 0, ptr, 0.0f);
        case fake::kVendorString:
            return host(effect, audioMasterGetVendorString, 0, 0, ptr, 0.0f);
        case fake::kProductString:
            return host(effect, audioMasterGetProductString, 0, 0, ptr, 0.0f);
        case fake::kSampleRate:
            return host(effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
        case fake::kBlockSize:
            return host(effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f);
        case fake::kProcessLevel:
            return host(effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f);
        case fake::kWantMidi:
            return host(effect, audioMasterWantMidi, 0, 1, nullptr, 0.0f);
        case fake::kBeginEdit:
            return host(effect, audioMasterBeginEdit, static_cast<int32_t>(value), 0, nullptr, 0.0f);
        case fake::kEndEdit:
            return host(effect, audioMasterEndEdit, static_cast<int32_t>(value), 0, nullptr, 0.0f);
        case fake::kHostVersion:
            return host(effect, audioMasterVersion, 0, 0, nullptr, 0.0f);
        default:
            return 0;
    }
}

// The block is counted even when no room is left; events beyond kMaxReceived are dropped. Records
// accumulate over blocks, so after a block of three the next event goes to index 3.
void receiveEvents(const VstEvents* events) {
    ++state.eventBlocks;
    for (int32_t i = 0; i < events->numEvents && state.receivedCount < fake::kMaxReceived; ++i) {
        std::memcpy(&state.received[state.receivedCount++], events->events[i],
                    sizeof(VstMidiEvent));
    }
}

intptr_t dispatcher(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                    float opt) {
    switch (opcode) {
        case effOpen: ++state.opens; return 0;
        case effClose:
            ++state.closes;
            // Pairs with the new in VSTPluginMain. The host must not touch the effect after
            // effClose, but the close count stays readable because it isn't part of the effect.
            delete effect;
            return 0;
        // The sample rate comes in the float argument, the block size in the integer value.
        case effSetSampleRate: state.sampleRate = opt; return 0;
        case effSetBlockSize: state.blockSize = value; return 0;
        // One opcode covers both directions: a nonzero value switches on, zero switches off, and
        // each has its own counter.
        case effMainsChanged: ++(value ? state.mainsOn : state.mainsOff); return 0;
        case effStartProcess: ++state.startProcess; return 0;
        case effStopProcess: ++state.stopProcess; return 0;

        case effGetParamName:
            // Index 0 gets the short name, any other the long one. The limit here is 64 bytes, not
            // kVstMaxParamStrLen as for the label and display, so the host's buffer must hold that
            // much.
            copyText(ptr, index == 0 ? "Gain" : fake::kLongParamName, 64);
            return 0;
        case effGetParamLabel: copyText(ptr, "dB", kVstMaxParamStrLen); return 0;
        case effGetParamDisplay:
            std::snprintf(static_cast<char*>(ptr), kVstMaxParamStrLen, "%.2f", params[index]);
            return 0;
        case effCanBeAutomated: return index == 0 ? 1 : 0;

        case effSetProgram: currentProgram = static_cast<int32_t>(value); return 0;
        case effGetProgram: return currentProgram;
        case effGetProgramName:
            copyText(ptr, programNames[currentProgram], kVstMaxProgNameLen);
            return 0;
        case effSetProgramName:
            copyText(programNames[currentProgram], static_cast<const char*>(ptr),
                     kVstMaxProgNameLen);
            return 0;
        case effGetProgramNameIndexed:
            // For an index out of range, 0 is returned and the host's buffer is left as it was.
            if (index < 0 || index >= fake::kNumPrograms) return 0;
            copyText(ptr, programNames[index], kVstMaxProgNameLen);
            return 1;
        case effCopyProgram:
            if (index < 0 || index >= fake::kNumPrograms) return 0;
            // Only the name is copied to the target program, since parameter values aren't stored
            // per program.
            std::memcpy(programNames[index], programNames[currentProgram], kVstMaxProgNameLen);
            return 1;
        case effBeginSetProgram: return 1;
        // Counted at the end only, so the number goes up when the host closes a bracket, not when
        // it opens one.
        case effEndSetProgram: ++state.setProgramBrackets; return 1;

        case effGetEffectName: copyText(ptr, "Fake Synth", kVstMaxEffectNameLen); return 1;
        case effGetVendorString: copyText(ptr, "Velmora tests", kVstMaxVendorStrLen); return 1;
        case effGetProductString: copyText(ptr, "Fake", kVstMaxProductStrLen); return 1;
        case effGetVendorVersion: return fake::kVendorVersion;
        case effGetVstVersion: return kHostVstVersion;
        case effGetPlugCategory: return kPlugCategSynth;
        case effCanDo: {
            // All three kinds of answer can be tested: 1 for yes, -1 for a definite no, and 0 for
            // don't know.
            const char* what = static_cast<const char*>(ptr);
            if (std::strcmp(what, "receiveVstMidiEvent") == 0) return 1;
            if (std::strcmp(what, "bypass") == 0) return -1;
            return 0;
        }
        case effGetOutputProperties: {
            // Two output pins exist, matching numOutputs. Labels count from one, so index 0
            // becomes "Fake Out 1" and "Out1".
            if (index < 0 || index >= 2) return 0;
            auto* pin = static_cast<VstPinProperties*>(ptr);
            std::snprintf(pin->label, sizeof pin->label, "Fake Out %d", index + 1);
            std::snprintf(pin->shortLabel, sizeof pin->shortLabel, "Out%d", index + 1);
            pin->flags = kVstPinIsActive | kVstPinIsStereo;
            return 1;
        }

        case effEditGetRect: *static_cast<ERect**>(ptr) = &editorSize; return 1;
        case effEditOpen: ++state.editorOpens; return 1;
        case effEditClose: ++state.editorCloses; return 0;

        case effProcessEvents: receiveEvents(static_cast<const VstEvents*>(ptr)); return 1;
        // The index argument selects the action; this is the route by which FakePluginTest::act
        // reaches the host callback.
        case effVendorSpecific: return act(effect, index, value, ptr, opt);
        default: return 0;
    }
}

// Output is half the input plus 0.25, so both directions of data are visible.
void processReplacing(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
    // Asked from inside the call, because the host's level may differ once processing has
    // returned.
    state.levelInProcess = host(effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f);
    const intptr_t time = host(effect, audioMasterGetTime, 0, kVstTempoValid, nullptr, 0.0f);
    // -1.0 stands for no time info, a value no real tempo has.
    state.tempoInProcess = time ? reinterpret_cast<const VstTimeInfo*>(time)->tempo : -1.0;
    for (int c = 0; c < 2; ++c) {
        for (int32_t i = 0; i < frames; ++i) outputs[c][i] = 0.5f * inputs[c][i] + 0.25f;
    }
}

// Adds to what the output already holds: with input 0, an output of 0.25 becomes 0.5. The host
// isn't queried here, so the recorded level and tempo stay those of the last replacing call.
void processAccumulating(AEffect*, float** inputs, float** outputs, int32_t frames) {
    for (int c = 0; c < 2; ++c) {
        for (int32_t i = 0; i < frames; ++i) outputs[c][i] += 0.5f * inputs[c][i] + 0.25f;
    }
}

void setParameter(AEffect*, int32_t index, float value) {
    // An index out of range is ignored, and values are stored without clamping.
    if (index >= 0 && index < fake::kNumParams) params[index] = value;
}

float getParameter(AEffect*, int32_t index) {
    // An unknown index reads as 0, which looks the same as a parameter set to 0.
    return index >= 0 && index < fake::kNumParams ? params[index] : 0.0f;
}

}  // namespace

// C linkage keeps the symbol name unmangled so that dlsym can find it. The pointer is good until
// the binary is unloaded, which is why the test fixture holds its own handle.
extern "C" __attribute__((visibility("default"))) fake::State* fakePluginState() { return &state; }

extern "C" __attribute__((visibility("default"))) void fakePluginReset() {
    // Assigned in place, so pointers already handed out stay valid. Reset belongs before the
    // plug-in is loaded: VSTPluginMain records the host version in this state, and a later reset
    // would wipe it.
    state = {};
    params[0] = 0.5f;
    params[1] = 0.0f;
    // The defaults are listed again because effSetProgramName and effCopyProgram overwrite the
    // live names.
    static const char* const names[fake::kNumPrograms] = {"Init", "Bass", "Lead"};
    for (int i = 0; i < fake::kNumPrograms; ++i) copyText(programNames[i], names[i], kVstMaxProgNameLen);
    currentProgram = 0;
}

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback callback) {
    // Stored first, since the version query just below already calls through it.
    host = callback;
    // The version is asked before any effect exists, as many plug-ins do.
    state.hostVersionAtEntry = host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);

    // The braces zero every field, so whatever isn't set below is null or 0. The effect lives
    // until effClose deletes it.
    auto* effect = new AEffect{};
    effect->magic = kEffectMagic;
    effect->dispatcher = &dispatcher;
    // The older process entry adds to the outputs, while processReplacing overwrites them;
    // effFlagsCanReplacing announces the second.
    effect->process = &processAccumulating;
    effect->setParameter = &setParameter;
    effect->getParameter = &getParameter;
    effect->numPrograms = fake::kNumPrograms;
    effect->numParams = fake::kNumParams;
    // Must agree with the process loops, which run over exactly two channels each way.
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->flags = effFlagsCanReplacing | effFlagsHasEditor | effFlagsIsSynth;
    effect->ioRatio = 1.0f;
    effect->uniqueID = fake::kUniqueId;
    effect->version = fake::kVersion;
    effect->processReplacing = &processReplacing;
    return effect;
}
