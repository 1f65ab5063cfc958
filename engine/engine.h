// The audio engine: the voice list, the events that start and end voices, and the rendering
// of blocks voice by voice through the routing words of the rows.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/base/engine_timing.h"
#include "core/params/param_map.h"
#include "core/params/modules/envelope_module.h"
#include "core/params/modules/filter_module.h"
#include "core/params/modules/global_module.h"
#include "core/params/modules/modulation_module.h"
#include "core/params/modules/pan_module.h"
#include "core/params/modules/signal_module.h"
#include "engine/engine_host.h"
#include "engine/routing.h"
#include "engine/sample_view.h"
#include "engine/table_exchange.h"
#include "engine/word_state.h"
#include "performance/controller_map.h"
#include "performance/envelope.h"
#include "performance/midi_event.h"
#include "performance/midi_input.h"
#include "performance/modulation_matrix.h"
#include "performance/note_queue.h"
#include "performance/voice.h"
#include "performance/voice_actions.h"

namespace velmora {

// Each MIDI note's phase increment per sample (in steps of the 4096-entry cycle) and whether
// it sounds at all: the tuning as the audio thread reads it.
struct NoteTable {
    double increment[128] = {};
    bool sounds[128] = {};
};

struct EngineModules {
    GlobalModule* global;
    SignalModule* signal[3];
    FilterModule* filter[3];
    EnvelopeModule* envelope[3];
    ModulationModule* modulation[3];
    PanModule* pan[3];
    const double* sineTable;  // 4096 entries, one cycle, and the first 1024 again
    EngineTiming* timing;
};

struct WordContext;
struct VoiceRun;

class Engine final : public VoiceActions {
public:
    Engine(const EngineModules& modules, EngineHost& host);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- host's audio thread ---
    // A block's MIDI, handled before the block renders; asks the host for the tempo.
    void processEvents(const MidiEvent* events, int count);
    // Events after the first MidiInput::kMaxEventsPerCall of a host's list: only what ends notes.
    void processNoteEnds(const MidiEvent* events, int count);
    // Renders frames into outputs[0] (left) and outputs[1] (right); replacing clears them first.
    void render(float** outputs, int32_t frames, bool replacing);

    // Voice control, used by the event handling and by the keyboard queue's drain.
    void noteOn(int note, int velocity, int offset) override;
    void noteOff(int note, int offset) override;
    void allNotesOff(int offset) override;
    void controlChange(int controller, int value, int offset) override;
    void pitchBend(int bend) override;  // -8192..8191
    void setSource(int source, double value) override;

    // --- host threads outside processing ---
    // Grows the scratch buffers when a block is larger than any before; they never shrink.
    void setBlockSize(int32_t frames);
    // The parameters each MIDI controller drives and the pedal's choice, and the tuning: each
    // taken by the audio thread at its next block.
    void setControllers(const ControllerMap& map);
    void setNoteTable(const NoteTable& table) { noteExchange_.publish(table); }

    // --- any thread ---
    void publishRouting(const RoutingTable& table) { routingExchange_.publish(table); }
    // The on-screen keyboard (GUI thread): played at the start of the next block.
    bool queueKeyboardNote(int note, int velocity);
    // The editor's pointer position, 0..1 each.
    void setMouseSources(double x, double y);

    // --- inspection (audio thread or tests) ---
    const VoiceList& voices() const { return voices_; }
    double source(int index) const { return sources_[index]; }
    int bufferCapacity() const { return capacity_; }
    double lastIncrement() const { return lastIncrement_; }
    // Off: every voice renders alone, as the tests compare with the voices rendered in lanes.
    void setVoiceLanes(bool on) { voicesInLanes_ = on; }
    // The kernel path the voices render through (chosen at load; p where the processor has it).
    void setKernelPath(kernel::Path p) { path_ = kernel::availablePath(p); }
    kernel::Path kernelPath() const { return path_; }

private:
    friend struct WordContext;

    void updateTempo();
    // The latest controller table and tuning, taken at the start of a block's work.
    void takeTables();
    // Controller 64 with the pedal choice on: down holds every note-off, up ends what it held.
    void sustain(bool down, int offset);
    void drainKeyboard();
    void setKeyDisplay(int note, bool on);
    void rowNoteOn(Voice& v, int row);
    void controlUpdate(Voice& v, int row);

    void releaseBuffers();
    // The voice in place `lane` of a group of `voices`: its place in the chain and modulation
    // buffers.
    void beginVoice(VoiceRun& run, Voice& v, int frames, int lane, int voices);
    void endVoice(VoiceRun& run);
    // Voices group[0..n) (n at most kernel::kMaxLanes), word by word, in lanes where they can.
    void renderGroup(Voice* group, int n, int frames, float* left, float* right, double outputGain);
    // Runs one word for n voices whose loops are the same (generator variant gen), in the
    // widest lanes the path has: voice i's state w[i], tick context context[i], tick counter
    // counter[i] and first frame begin[i]. Each voice before the latest start frame of its
    // lanes runs alone up to it.
    void runLanes(WordState* const* w, void* const* context, int* counter, const int* begin, int n, int frames,
                  Gen gen, int k);
    // What the routing table's words ask of every block, worked out when the table or the
    // kernel path changes; the loops of word k for `lanes` voices of variant gen as first asked.
    void planWords();
    kernel::RunFn loopOf(int k, int lanes, Gen gen);
    [[gnu::noinline]] kernel::RunFn chooseLoop(int k, int lanes, Gen gen);
    // Loads a word's state and picks its loops; false for a word of no row.
    bool beginWord(WordContext& c, VoiceRun& run, float* left, float* right);
    // Stores what the word left: its state, and the tick counter its loop ended with.
    void endWord(WordContext& c, VoiceRun& run, int counter);

    EngineModules m_;
    EngineHost& host_;
    VoiceList voices_;
    double sources_[kModSources] = {};

    bool voicesInLanes_ = true;
    kernel::Path path_ = kernel::chosenPath();
    bool tempoReadForBlock_ = false;  // processEvents asked the host since the last block
    bool haveLastIncrement_ = false;
    double lastIncrement_ = 0.0;
    uint32_t noteCounter_ = 0;  // seeds each voice's noise

    int32_t blockSize_ = 0;
    int32_t capacity_ = 0;
    // The chain and modulation samples of a group's voices, frame by frame and voice by voice
    // within a frame, so that voices side by side in lanes read and write them as one vector.
    double* chainBuffer_ = nullptr;
    double* modBuffer_ = nullptr;
    // Output words of a group's voices after its first, left and right, where they cannot add
    // straight into the output in the order of the voices: per voice and word.
    float* laneOutput_ = nullptr;

    // The audio thread's copy of the routing table, and what hands it over.
    TableExchange<RoutingTable> routingExchange_;
    RoutingTable routing_;
    uint32_t routingSeen_ = 0;
    // The words as planWords left them, for routing_ on path wordsPath_.
    struct WordPlan {
        bool loops;   // the word's stage set has loops
        bool output;  // an output word of a row
        kernel::RunFn run[kGenVariants][4];  // by generator variant and lanes 1, 2, 4, 8; null until asked
    };
    WordPlan wordPlans_[kMaxRoutingWords] = {};
    int outputWords_ = 0;
    bool chainUnfed_ = false;
    int lanesAtMost_[kernel::kMaxLanes + 1] = {};
    kernel::Path wordsPath_ = kernel::Path::Portable;
    bool wordsPlanned_ = false;
    SampleView samples_[3];
    // The envelope modules' own rates, read once a block for every word of every voice.
    EnvelopeRates envelopeRates_[3] = {};
    // The rows' modulation slots for every word of every voice, read again when a module's
    // change count moves.
    ModulationPlan modulationPlans_[3] = {};
    uint32_t modulationSeen_[3] = {};
    bool planned_ = false;

    // One word context per voice of a group, made with the engine (outside the audio thread).
    WordContext* contexts_ = nullptr;

    MidiInput midiInput_;

    // The audio thread's copies of the controller table and the tuning, and what hands them over.
    TableExchange<ControllerTable> controllerExchange_;
    ControllerTable controllers_;
    uint32_t controllersSeen_ = 0;
    bool pedalDown_ = false;
    TableExchange<NoteTable> noteExchange_;
    NoteTable notes_;
    uint32_t notesSeen_ = 0;

    NoteQueue keyboardNotes_;
    std::atomic<double> mouseX_{0.0};
    std::atomic<double> mouseY_{0.0};
};

}  // namespace velmora
