// A VST 2.x plug-in loaded into this process, and the calls a host makes on it.
//
// Typical use:
//
//     vsthost::Plugin plugin;
//     if (!plugin.load("/usr/lib/vst/Kars-vst.so")) { report(plugin.error()); }
//     plugin.start(48000.0, 512);          // effOpen, rate, block size, resume, startProcess
//     vsthost::AudioBlock block(plugin.numInputs(), plugin.numOutputs(), 512);
//     plugin.sendMidi({vsthost::MidiMessage::noteOn(0, 60, 100)});
//     plugin.processReplacing(block, 512);
//     plugin.host().advanceTime(512);
//     // block.output(0) now holds the first 512 frames
//
// The destructor stops processing, sends effClose and unloads the binary.
//
// Nothing here throws. Calls that need a loaded plug-in do nothing (and
// answer zero, false, an empty string or nullopt) when there is none.
// A Plugin is tied to one thread for its control calls, as VST expects;
// only the HostContext records may be read from elsewhere.
#pragma once

#include "host/audio_block.h"
#include "host/host_context.h"
#include "host/midi_events.h"
#include "host/shared_library.h"
#include "host/vst_abi.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vsthost {

// The answer to a call in which the plug-in writes a string into a buffer.
struct StringReply {
    // Size of the zeroed buffer the plug-in is given, far more than any
    // documented limit, so that an overlong write lands in it harmlessly.
    static constexpr std::size_t kBufferSize = 256;

    intptr_t result = 0;      // what the dispatcher returned
    std::string text;         // the bytes up to the first zero
    std::size_t extent = 0;   // how many leading bytes of the buffer hold all
                              // the changes: 1 + index of the last non-zero byte
};

class Plugin {
public:
    Plugin();
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // ---- loading ----

    // dlopens `path`, calls VSTPluginMain (or, failing that, main) with the
    // host callback and checks the AEffect it returns. Does not send effOpen.
    // Returns false and sets error() on failure; a previous plug-in is unloaded first.
    bool load(const std::string& path);
    // Stops, closes (effClose) and dlcloses. Safe to call when nothing is loaded.
    void unload();

    bool isLoaded() const { return effect_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    // The raw AEffect, for calls this class does not wrap. Null when not loaded.
    AEffect* effect() const { return effect_; }

    // What the host answers the plug-in, and what the plug-in told the host.
    HostContext& host() { return host_; }
    const HostContext& host() const { return host_; }

    // ---- AEffect fields ----

    int32_t uniqueId() const;
    int32_t version() const;
    int32_t numPrograms() const;
    int32_t numParams() const;
    int32_t numInputs() const;
    int32_t numOutputs() const;
    int32_t flags() const;
    int32_t initialDelay() const;
    bool hasFlag(int32_t flag) const { return (flags() & flag) != 0; }
    bool isSynth() const { return hasFlag(effFlagsIsSynth); }
    bool hasEditor() const { return hasFlag(effFlagsHasEditor); }
    bool canReplacing() const { return hasFlag(effFlagsCanReplacing); }

    // ---- lifecycle ----

    void open();                               // effOpen
    void setSampleRate(double rate);           // effSetSampleRate, and the host's answer
    void setBlockSize(int32_t frames);         // effSetBlockSize, and the host's answer
    void resume();                             // effMainsChanged 1
    void suspend();                            // effMainsChanged 0
    void startProcess();                       // effStartProcess
    void stopProcess();                        // effStopProcess
    // open (once), setSampleRate, setBlockSize, resume, startProcess.
    void start(double sampleRate, int32_t blockSize);
    // stopProcess and suspend, each only if started.
    void stop();
    bool isOpen() const { return opened_; }
    bool isResumed() const { return resumed_; }

    // Any dispatcher call, unchanged.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);
    // A dispatcher call that writes a string, given a zeroed buffer of
    // StringReply::kBufferSize bytes.
    StringReply queryString(int32_t opcode, int32_t index = 0, intptr_t value = 0,
                            float opt = 0.0f);

    // ---- identity ----

    std::string effectName();                  // effGetEffectName
    std::string vendorString();                // effGetVendorString
    std::string productString();               // effGetProductString
    int32_t vendorVersion();                   // effGetVendorVersion
    int32_t vstVersion();                      // effGetVstVersion
    int32_t plugCategory();                    // effGetPlugCategory (a PlugCategory)
    // effCanDo: 1 yes, -1 no, 0 don't know.
    int32_t canDo(const std::string& what);
    std::optional<VstPinProperties> inputProperties(int32_t index);
    std::optional<VstPinProperties> outputProperties(int32_t index);

    // ---- parameters ----

    float parameter(int32_t index) const;
    void setParameter(int32_t index, float value);
    std::string parameterName(int32_t index);      // effGetParamName
    std::string parameterLabel(int32_t index);     // effGetParamLabel (unit)
    std::string parameterDisplay(int32_t index);   // effGetParamDisplay (value as text)
    bool canBeAutomated(int32_t index);            // effCanBeAutomated

    // ---- programs ----

    void setProgram(int32_t program);              // effSetProgram, wrapped in Begin/EndSetProgram
    int32_t program();                             // effGetProgram
    std::string programName();                     // effGetProgramName, current program
    void setProgramName(const std::string& name);  // effSetProgramName, current program
    // effGetProgramNameIndexed; nullopt when the plug-in does not answer it.
    std::optional<std::string> programNameIndexed(int32_t program);
    bool copyProgram(int32_t destination);         // effCopyProgram, current -> destination

    // effGetChunk / effSetChunk; `program` picks the current program instead of the bank.
    std::vector<unsigned char> chunk(bool program);
    bool setChunk(std::span<const unsigned char> data, bool program);

    // ---- MIDI in ----

    // Sends the messages in one effProcessEvents call, for the next processing
    // call. The events stay valid until the next sendMidi or unload.
    intptr_t sendMidi(std::span<const MidiMessage> messages);
    intptr_t sendMidi(std::initializer_list<MidiMessage> messages) {
        return sendMidi(std::span<const MidiMessage>(messages.begin(), messages.size()));
    }
    // The events of the last sendMidi, as the plug-in saw them.
    const std::vector<VstMidiEvent>& lastSentMidi() const { return sentMidi_.midiEvents(); }

    // ---- audio ----

    // processReplacing on the block's buffers; `frames` must not exceed
    // block.maxFrames(), and the block must have at least the plug-in's
    // channel counts. Returns false (and leaves the block alone) otherwise, or
    // when the plug-in has no processReplacing.
    bool processReplacing(AudioBlock& block, int32_t frames);
    // The deprecated accumulating process: adds into the outputs.
    bool processAccumulating(AudioBlock& block, int32_t frames);
    // Raw forms: the caller guarantees arrays of numInputs / numOutputs
    // channels of `frames` samples (never a null array).
    bool processReplacing(float** inputs, float** outputs, int32_t frames);
    bool processAccumulating(float** inputs, float** outputs, int32_t frames);
    bool processDoubleReplacing(double** inputs, double** outputs, int32_t frames);

    // ---- editor ----

    std::optional<ERect> editorRect();             // effEditGetRect
    bool openEditor(void* parentWindow);           // effEditOpen (an X11 Window id on Linux)
    void closeEditor();                            // effEditClose
    void editorIdle();                             // effEditIdle

private:
    bool fail(std::string message);
    bool fitsBlock(const AudioBlock& block, int32_t frames) const;
    std::string stringOf(int32_t opcode, int32_t index = 0) { return queryString(opcode, index).text; }
    std::optional<VstPinProperties> pinProperties(int32_t opcode, int32_t index);

    HostContext host_;
    SharedLibrary library_;
    AEffect* effect_ = nullptr;
    std::string path_;
    std::string error_;
    bool opened_ = false;
    bool resumed_ = false;
    bool processing_ = false;
    bool editorOpen_ = false;
    MidiEventBlock sentMidi_;
};

}  // namespace vsthost
