// The plug-in object: everything of one instance in one block of fixed size: the parameter
// modules, the program bank, the engine's state, and the editor object.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/base/engine_timing.h"
#include "core/plugin/instrument_editor.h"
#include "core/params/module_owner.h"
#include "core/params/param_map.h"
#include "core/plugin/pending_messages.h"
#include "core/plugin/playing_settings.h"
#include "core/params/programs/program_bank.h"
#include "core/params/programs/preset_file.h"
#include "core/params/programs/program_chunk.h"
#include "core/vst/audio_effect_x.h"
#include "engine/engine_host.h"
#include "engine/instrument.h"
#include "samples/row_sample.h"
#include "samples/sample_preview.h"

namespace velmora {

class PlatformServices;

constexpr int32_t kUniqueId = vst::fourCC('V', 'E', 'L', '3');
static_assert(kUniqueId == kPluginUniqueId);
constexpr int kPathSize = 512;

class SynthEffect : public vst::AudioEffectX, private EngineHost, private ModuleOwner, private ProgramValues {
public:
    // makeEditor: the editor's maker; null for an instance without an editor.
    SynthEffect(vst::AudioMasterCallback master, PlatformServices& services, EditorMaker makeEditor = nullptr);
    ~SynthEffect() override;

    // Parameters.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;

    // Programs.
    void setProgram(int32_t program) override;
    void setProgramName(const char* name) override;
    void getProgramName(char* text) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    bool copyProgram(int32_t destination) override;
    // Renames a stored program without selecting it (a restored song's program names).
    void setProgramNameIndexed(int program, const char* name);
    // The state chunk a host saves: the bank, or the current program (isPreset).
    int32_t getChunk(void** data, bool isPreset) override;
    // Restores a bank or a program as a program change sets it; a damaged chunk changes nothing.
    int32_t setChunk(const void* data, size_t size, bool isPreset) override;

    // Preset files and library sounds (the editor's thread). Each load replaces what it names,
    // makes the current program live as a program change does and tells the host its display
    // changed; a file that is refused changes nothing and leaves its reason in why.
    // The current program as saving stores it: its record with the live values.
    void currentRecord(ProgramRecord& out);
    void loadIntoCurrent(const ProgramRecord& record);
    bool loadPresetFile(const unsigned char* data, size_t size, PresetKind kind, char* why, size_t whyCapacity);
    // Writes the current program (kProgramFileSize bytes) or the whole bank
    // (kMaxPresetFileSize bytes) and answers the size.
    size_t writePresetFile(unsigned char* out, PresetKind kind);

    // Identity and capabilities.
    bool getOutputProperties(int32_t index, vst::VstPinProperties* properties) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override { return 1; }
    int32_t canDo(const char* text) override;
    // kEditorFrameCall: the editor's picture without a window.
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

    // Engine settings and audio.
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t size) override;
    void suspend() override {}
    void resume() override;
    int32_t processEvents(vst::VstEvents* events) override;
    void process(float** inputs, float** outputs, int32_t frames) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;

    // The module that owns a parameter, or null outside 0..1869.
    ParamModule* moduleFor(const ParamLocation& location) { return instrument_.moduleFor(location); }
    const ParamDesc* descriptor(int index);

    // Notes of the on-screen keyboard (GUI thread): velocity 0 releases.
    void keyboardNote(int note, int velocity) { instrument_.engine.queueKeyboardNote(note, velocity); }
    // MIDI to the host: a note (the keyboard) and a controller (an edited parameter).
    bool sendNoteToHost(int note, int velocity);
    bool sendControllerToHost(int controller, int value);
    // The next note played becomes the note of every armed marker.
    void learnNote(int note) override;

    // Recomputes the routing table from the rows' settings.
    void rebuildRouting() { instrument_.rebuildRouting(); }
    const RoutingTable& routing() const { return instrument_.routing; }

    // Opens the manual from the installation folder, asking to search for it when it is missing.
    void openManual();
    // Opens the manual at most once in kManualIntervalMs: on the editor's thread at once, from
    // any other thread (the audio thread, for a controller) on a short-lived thread of its own,
    // so no process is started where the host waits for audio.
    void requestManual() override;
    static constexpr uint32_t kManualIntervalMs = 3000;
    // True while a manual request runs on its own thread.
    bool manualRequestRunning() const { return manualRunning_.load(std::memory_order_acquire); }

    // The controller map, the hold pedal and the tuning, kept for the user and in songs.
    PlayingSettings& settings() { return settings_; }

    InstrumentEditor* editor() const;
    // The editor frame's native window, owner of dialogs and message boxes; null while closed
    // and off the editor's thread.
    void* editorWindow() const;
    SamplePreview& preview() { return preview_; }
    // Message boxes asked for off the editor's thread, for the editor to show.
    PendingMessages& pendingMessages() { return pendingMessages_; }
    bool onEditorThread() const;
    static void deferMessage(void* synth, const char* text, const char* caption);
    PlatformServices& services() { return services_; }
    const char* installationFolder() const { return installFolder_; }
    const ProgramRecord& program(int p) const { return programs_[p]; }
    const EngineTiming& timing() const { return instrument_.timing; }

    Engine& engine() { return instrument_.engine; }
    KeyboardModule& keyboard() { return instrument_.keyboard; }
    GlobalModule& global() { return instrument_.global; }
    SignalModule& signal(int row) { return instrument_.signal[row]; }
    FilterModule& filter(int row) { return instrument_.filter[row]; }
    EnvelopeModule& envelope(int row) { return instrument_.envelope[row]; }
    ModulationModule& modulation(int row) { return instrument_.modulation[row]; }
    PanModule& pan(int row) { return instrument_.pan[row]; }

    // True while a note marker is armed: the next note played is learned.
    Relaxed<bool> noteLearnFlag = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int infoParam = kNumParams;      // the parameter the info display describes; none
    // The mouse buttons of the editor's edit in progress; both off for every other change.
    SampleEditButtons editButtons;
    uint32_t infoHoldUntil = 0;

    const double* const sineTable;      // kSineTableSize entries, one cycle
    const double* const noteIncrement;  // 128 entries

private:
    bool sendMidiToHost(uint8_t status, uint8_t d1, uint8_t d2);
    void startBlock();

    // What the engine asks of the plug-in.
    void automate(int index, float value) override { setParameterAutomated(index, value); }
    bool noteLearnArmed() const override { return noteLearnFlag; }
    bool controllerLearnArmed() const override { return settings_.learnArmed(); }
    void learnController(int controller) override { settings_.learned(controller); }
    bool transport(Transport& out) override;
    SampleView rowSample(int row) override { return instrument_.rowSample(row); }
    void rowSamplesDone() override { instrument_.rowSamplesDone(); }
    void mixPreview(float* left, float* right, int frames) override;

    // What the modules ask of the instance.
    void armNoteLearn() override { noteLearnFlag = true; }
    void fillSampleContext(SampleEditContext& context) override;
    SampleEditButtons& sampleEditButtons() override { return editButtons; }
    void drawModuleView(ParamModule& module, int local, gui::CDrawContext& context) override;

    // What a program change reads and sets: the parameters as the host sets them.
    float value(int index) override { return getParameter(index); }
    void setValue(int index, float value) override { setParameter(index, value); }

    PlatformServices& services_;
    ProgramRecord programs_[kNumPrograms];
    SamplePreview preview_;
    PendingMessages pendingMessages_;
    Instrument instrument_;
    PlayingSettings settings_;
    MidiEvent midiIn_[MidiInput::kMaxEventsPerCall] = {};  // the host's events of one call
    vst::VstMidiEvent midiOut_{};
    vst::VstEvents midiOutList_{};
    char installFolder_[kPathSize] = {};
    unsigned char chunk_[kMaxChunkSize] = {};  // the last chunk handed to the host
    std::atomic<bool> manualOpened_{false};
    std::atomic<uint32_t> manualOpenedAt_{0};
    std::mutex manualMutex_;
    std::thread manualThread_;
    std::atomic<bool> manualRunning_{false};
    std::atomic<std::thread::id> audioThread_{};  // the thread of the latest block
};

// Set once an editor could not be created; every later instance is refused.
extern bool outOfMemory;

// Builds an instance for a host; null when the host or the process cannot have one.
vst::AEffect* createEffectInstance(vst::AudioMasterCallback master, PlatformServices& services,
                                   EditorMaker makeEditor);

}  // namespace velmora
