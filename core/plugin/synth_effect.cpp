/*
 * Joins the host's plug-in interface to the instrument: parameters, programs, chunks, events and
 * audio blocks arrive here and go on to the modules, the program bank and the engine. locateParam
 * and moduleFor turn a parameter's index into a module, which holds its value; the editor runs the
 * change if there is one, the instrument if not. Rendering notes its thread as the audio thread,
 * and other calls compare with it to decide whether they may wait. Replacing a program goes
 * through switchProgram and then rebuildRouting.
 */
#include "core/plugin/synth_effect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/params/catalogue/layout.h"
#include "core/plugin/editor_frame_request.h"
#include "core/plugin/playing_settings_request.h"
#include "core/base/text_copy.h"
#include "core/params/modules/value_text.h"
#include "core/plugin/host_records.h"
#include "core/base/value_math.h"
#include "platform/services.h"

namespace velmora {

// Carries a failed editor out of the constructor, which cannot return a result, to
// createEffectInstance.
bool outOfMemory = false;

namespace {

// A plain number of at most 8 characters, in the manner of the usual host displays.
void formatPlainNumber(float value, char* text) {
    if (std::isnan(value)) {
        copyText(text, "nan", vst::kMaxParamStrLen);
        return;
    }
    if (std::isinf(value)) {
        copyText(text, value > 0 ? "inf" : "-inf", vst::kMaxParamStrLen);
        return;
    }
    char buffer[64];
    // A number of nine digits would lose its end in the cut below, so 123456789 is shown as
    // 1.23e+08.
    if (std::fabs(value) >= 9999999.5f) {
        snprintf(buffer, sizeof buffer, "%.2e", double(value));
    } else {
        snprintf(buffer, sizeof buffer, "%.6f", double(value));
        // Cut, not rounded: 440 gives "440.0000", and 1234567.25 gives "1234567.", whose bare
        // point is then removed.
        buffer[8] = 0;
        size_t n = strlen(buffer);
        if (n > 0 && buffer[n - 1] == '.') buffer[n - 1] = 0;
    }
    copyText(text, buffer, vst::kMaxParamStrLen);
}

}  // namespace

SynthEffect::SynthEffect(vst::AudioMasterCallback master, PlatformServices& services, EditorMaker makeEditor)
    : vst::AudioEffectX(master, kNumPrograms, kNumParams),
      sineTable(instrument_.sineTable),
      noteIncrement(instrument_.noteIncrement),
      services_(services),
      instrument_(*this),
      settings_(instrument_, services,
                [](void* self, int index, char* name, size_t capacity) {
                    // NameOf is a plain function pointer, so the lambda can capture nothing and
                    // gets the object through the user pointer. It is called later, when a message
                    // needs a name.
                    const ParamLocation loc = locateParam(index);
                    const ParamModule* module = static_cast<SynthEffect*>(self)->moduleFor(loc);
                    copyText(name, module ? module->name(loc.local) : "", capacity);
                },
                this) {
    for (ProgramRecord& record : programs_) record.setNew();

    setNumInputs(0);
    setNumOutputs(2);
    setFlag(vst::effFlagsCanReplacing, true);
    setFlag(vst::effFlagsIsSynth, true);
    programsAreChunks(true);
    setUniqueID(kUniqueId);

    initFactoryPrograms(programs_);
    midiOut_.type = vst::kVstMidiType;
    midiOut_.byteSize = 24;
    midiOutList_.numEvents = 1;
    // The list keeps pointing at midiOut_, so sendMidiToHost has just the bytes to fill in. One
    // message goes out per call.
    midiOutList_.events[0] = reinterpret_cast<vst::VstEvent*>(&midiOut_);
    setSampleRate(44100.0f);
    services_.installationFolder(installFolder_, sizeof installFolder_);

    screenWidth = services_.screenWidth();
    screenHeight = services_.screenHeight();
    // One past the last index, meaning no parameter; learnNote leaves the same value when no
    // marker was armed.
    infoParam = kNumParams;

    instrument_.init(this);
    settings_.loadUserFiles();

    // setProgram ignores the program that is already current, so without -1 program 0 would not be
    // loaded. It also tells switchProgram that there is no earlier program to store back.
    curProgram_ = -1;
    setProgram(0);

    // Made last, so the editor finds the instrument set up and a program loaded. A null maker
    // means an instance without an editor; a maker that returns null is a failure.
    if (makeEditor) {
        InstrumentEditor* editor = makeEditor(this);
        if (!editor) outOfMemory = true;
        setEditor(editor);
    }
}

SynthEffect::~SynthEffect() {
    // The manual's thread uses this object, so it has to end before anything is torn down. If it
    // is showing a box, this waits for the answer.
    if (manualThread_.joinable()) manualThread_.join();
    // The editor and its controls go before the modules they point into.
    delete editor_;
    // Cleared so that editor() cannot hand out the deleted object during the rest of the teardown.
    editor_ = nullptr;
}

void SynthEffect::fillSampleContext(SampleEditContext& c) {
    c.services = &services_;
    c.ownerWindow = editorWindow();
    c.installationFolder = installFolder_;
    c.preview = &preview_;
    c.onEditorThread = onEditorThread();
    c.deferMessage = &SynthEffect::deferMessage;
    c.deferUser = this;
    // False for the thread that rendered the latest block, so that sample work started from there
    // does not wait.
    c.mayWait = std::this_thread::get_id() != audioThread_.load(std::memory_order_relaxed);
}

void SynthEffect::drawModuleView(ParamModule& module, int local, gui::CDrawContext& context) {
    if (InstrumentEditor* ed = editor()) ed->drawModuleView(module, local, context);
}

// The cast holds because the constructor passes setEditor an InstrumentEditor. Null without an
// editor, so callers check.
InstrumentEditor* SynthEffect::editor() const { return static_cast<InstrumentEditor*>(editor_); }

// Null for an index that belongs to no module.
const ParamDesc* SynthEffect::descriptor(int index) {
    ParamLocation loc = locateParam(index);
    ParamModule* module = moduleFor(loc);
    return module ? &module->desc(loc.local) : nullptr;
}

// --- parameters -------------------------------------------------------------------------

void SynthEffect::setParameter(int32_t index, float value) {
    ParamLocation loc = locateParam(index);
    ParamModule* module = moduleFor(loc);
    if (!module) return;
    // Stored before the editor or the instrument hears of the change, so both find the new value
    // in the module.
    module->values[loc.local] = value;
    // The return inside keeps the change from being run a second time below.
    if (InstrumentEditor* ed = editor()) {
        ed->setParameter(index, value);
        return;
    }
    // Without an editor the change runs as the editor runs it: the sound never depends on it.
    instrument_.setValue(index, value);
}

float SynthEffect::getParameter(int32_t index) {
    ParamLocation loc = locateParam(index);
    ParamModule* module = moduleFor(loc);
    // The value is loaded atomically, as one thread may set it while another reads. An index
    // without a module reads as 0.
    return module ? module->values[loc.local].load() : 0.0f;
}

void SynthEffect::getParameterName(int32_t index, char* text) {
    const ParamLocation loc = locateParam(index);
    const ParamModule* module = moduleFor(loc);
    copyText(text, module ? module->name(loc.local) : "", vst::kMaxParamStrLen);
}

void SynthEffect::getParameterLabel(int32_t index, char* text) {
    const ParamDesc* d = descriptor(index);
    copyText(text, d ? d->label : "", vst::kMaxParamStrLen);
}

// The value in the unit the label names, as the info display shows it; a plain number where the
// value is one of the module's own.
void SynthEffect::getParameterDisplay(int32_t index, char* text) {
    const ParamLocation loc = locateParam(index);
    const ParamModule* module = moduleFor(loc);
    if (!module) {
        text[0] = 0;
        return;
    }
    if (!hostValueText(*module, loc.module, loc.local, text, vst::kMaxParamStrLen))
        formatPlainNumber(getParameter(index), text);
}

// --- programs ---------------------------------------------------------------------------

void SynthEffect::setProgram(int32_t p) {
    // Choosing the current program again does nothing, so values changed since it was loaded stay.
    if (p == curProgram_ || p < 0 || p >= kNumPrograms) return;
    // The old number lets switchProgram store the live values back into that record, so
    // curProgram_ moves only afterwards.
    switchProgram(programs_, curProgram_, p, *this);
    curProgram_ = p;
    rebuildRouting();
}

void SynthEffect::setProgramName(const char* name) {
    if (name) copyText(programs_[curProgram_].name, name);
}

void SynthEffect::getProgramName(char* text) { copyText(text, programs_[curProgram_].name, kProgramNameSize); }

void SynthEffect::setProgramNameIndexed(int p, const char* name) {
    if (name && p >= 0 && p < kNumPrograms) copyText(programs_[p].name, name);
}

bool SynthEffect::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    if (index < 0 || index >= kNumPrograms) return false;
    copyText(text, programs_[index].name, kProgramNameSize);
    return true;
}

bool SynthEffect::copyProgram(int32_t destination) {
    if (destination < 0 || destination >= kNumPrograms) return false;
    // Copying the current program onto itself counts as success, with nothing to do.
    if (destination != curProgram_) programs_[destination] = programs_[curProgram_];
    return true;
}

int32_t SynthEffect::getChunk(void** data, bool isPreset) {
    float live[kProgramValues];
    // The current program's record can lag behind its parameters, which setParameter changes in
    // the modules alone. The live values go along so that the chunk holds the sound as it is now.
    for (int k = 0; k < kProgramValues; ++k) live[k] = getParameter(kGlobalFirst + k);
    const ChunkKind kind = isPreset ? ChunkKind::Program : ChunkKind::Bank;
    *data = chunk_;
    // chunk_ is a member, so the pointer given to the host outlives this call; the next getChunk
    // writes over it.
    return int32_t(writeChunk(chunk_, kind, programs_, curProgram_, live));
}

int32_t SynthEffect::setChunk(const void* data, size_t size, bool isPreset) {
    ChunkReader chunk;
    // Refused before anything is changed: a chunk that does not open leaves the programs as they
    // were.
    if (!chunk.open(data, size, isPreset ? ChunkKind::Program : ChunkKind::Bank)) return 0;
    // A bank brings every record and its current program; a program replaces the current one.
    const int target = isPreset ? curProgram_ : chunk.current();
    if (isPreset)
        chunk.read(0, programs_[target]);
    else
        for (int p = 0; p < kNumPrograms; ++p) chunk.read(p, programs_[p]);
    // Loaded as a program change loads it, without storing back what the chunk replaces.
    switchProgram(programs_, -1, target, *this);
    // Set here and not through setProgram, which would ignore a target that is already current
    // although its record has just been replaced.
    curProgram_ = target;
    rebuildRouting();
    updateDisplay();
    return 1;
}

// --- identity ---------------------------------------------------------------------------

bool SynthEffect::getOutputProperties(int32_t index, vst::VstPinProperties* properties) {
    if (index < 0 || index > 1 || !properties) return false;
    // The two indices give "Vel L1" and "Vel R1".
    snprintf(properties->label, sizeof properties->label, "Vel %s%1d", (index % 2 == 0) ? "L" : "R", index / 2 + 1);
    properties->flags = vst::kVstPinIsActive | vst::kVstPinIsStereo;
    return true;
}

bool SynthEffect::getEffectName(char* text) {
    copyText(text, "Velmora", vst::kMaxEffectNameLen);
    return true;
}

bool SynthEffect::getVendorString(char* text) {
    copyText(text, "Morvex SI", vst::kMaxVendorStrLen);
    return true;
}

bool SynthEffect::getProductString(char* text) {
    copyText(text, "Velmora VST Synth", vst::kMaxProductStrLen);
    return true;
}

int32_t SynthEffect::canDo(const char* text) {
    static const char* const kCanDo[] = {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                         "receiveVstMidiEvent"};
    if (!text) return -1;
    for (const char* c : kCanDo)
        if (strcmp(text, c) == 0) return 1;
    // In VST 2, -1 is a plain no, while 0 would mean "don't know".
    return -1;
}

intptr_t SynthEffect::vendorSpecific(int32_t index, intptr_t value, void* ptr, float) {
    // Answered before the editor is looked up, so it works without one. On failure apply leaves
    // the reason in the caller's own struct.
    if (index == kPlayingSettingsCall && ptr) return settings_.apply(*static_cast<PlayingSettingsRequest*>(ptr)) ? 1 : 0;
    InstrumentEditor* ed = editor();
    if (index == kEditorZoomCall) {
        // Other zooms are refused, not rounded: 125 returns 0 and the editor keeps its size.
        if (!ed || (value != 100 && value != 150 && value != 200)) return 0;
        ed->setZoomPercent(int(value));
        return 1;
    }
    if (index != kEditorFrameCall || !ptr) return 0;
    // 0 covers both a missing editor and a frame that could not be copied.
    return ed && ed->copyFrame(*static_cast<EditorFrameRequest*>(ptr)) ? 1 : 0;
}

// --- engine settings ----------------------------------------------------------------------

void SynthEffect::setSampleRate(float rate) {
    // A rate the instrument refuses goes no further, so the base class and the preview keep the
    // one in force.
    if (!instrument_.setSampleRate(rate)) return;
    vst::AudioEffectX::setSampleRate(rate);
    // Taken from the instrument's timing and not from the argument, so the preview runs at the
    // rate the instrument uses.
    preview_.setHostSampleRate(instrument_.timing.sampleRate);
}

void SynthEffect::setBlockSize(int32_t size) {
    vst::AudioEffectX::setBlockSize(size);
    instrument_.engine.setBlockSize(size);
}

// In VST 2 the host calls resume when it switches processing on; wantEvents is how a plug-in asks
// it for MIDI.
void SynthEffect::resume() { wantEvents(1); }

// The host's list goes to the engine as events of its own, one buffer at a time: the first
// buffer in full, the rest of a longer list only where it ends notes.
int32_t SynthEffect::processEvents(vst::VstEvents* events) {
    // Carries the position in the host's list from one readMidiEvents call to the next, so each
    // buffer starts where the last one stopped.
    int next = 0;
    const int n = events ? vst::readMidiEvents(*events, next, midiIn_, MidiInput::kMaxEventsPerCall) : 0;
    // Called with n = 0 too, when the list is null or held nothing to read.
    instrument_.engine.processEvents(midiIn_, n);
    // Dropping the rest of a long list outright could leave notes sounding whose ends were in it.
    while (events && next < events->numEvents)
        instrument_.engine.processNoteEnds(midiIn_, vst::readMidiEvents(*events, next, midiIn_, MidiInput::kMaxEventsPerCall));
    return 1;
}

bool SynthEffect::transport(Transport& out) {
    return vst::readTransport(getTimeInfo(vst::kVstTempoValid | vst::kVstPpqPosValid), out);
}

// VST 2's process adds to the outputs, where processReplacing overwrites them; the last argument
// tells render which is wanted.
void SynthEffect::process(float**, float** outputs, int32_t frames) {
    startBlock();
    instrument_.engine.render(outputs, frames, false);
}

void SynthEffect::processReplacing(float**, float** outputs, int32_t frames) {
    startBlock();
    instrument_.engine.render(outputs, frames, true);
}

// The thread that renders is the audio thread, which never waits for a row's sample lock; a
// sample change it had to leave for later runs now.
void SynthEffect::startBlock() {
    // Stored for each block, since a host may move rendering to another thread. Relaxed order is
    // enough because the id is only compared and guards no other data.
    audioThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    for (SignalModule& row : instrument_.signal) row.runDeferredLoad();
}

void SynthEffect::mixPreview(float* left, float* right, int frames) { preview_.mix(left, right, frames); }

void* SynthEffect::editorWindow() const { return editor() ? editor()->nativeWindow() : nullptr; }

// Without an editor this is false for any thread, so requestManual then starts a thread of its
// own.
bool SynthEffect::onEditorThread() const { return editor() && editor()->onEditorThread(); }

// The audio thread only tries: a box it cannot hand over at once is dropped (the row's error
// text still tells what went wrong).
void SynthEffect::deferMessage(void* synth, const char* text, const char* caption) {
    // A static function with a void pointer, because fillSampleContext hands it out as a callback
    // with this object as deferUser.
    SynthEffect& s = *static_cast<SynthEffect*>(synth);
    if (std::this_thread::get_id() == s.audioThread_.load(std::memory_order_relaxed))
        s.pendingMessages_.tryPost(text, caption);
    else
        s.pendingMessages_.post(text, caption);
}

// --- MIDI to the host -----------------------------------------------------------------------

bool SynthEffect::sendMidiToHost(uint8_t status, uint8_t d1, uint8_t d2) {
    midiOut_.midiData[0] = char(status);
    midiOut_.midiData[1] = char(d1);
    midiOut_.midiData[2] = char(d2);
    midiOut_.midiData[3] = 0;
    return sendVstEventsToHost(&midiOutList_);
}

bool SynthEffect::sendNoteToHost(int note, int velocity) {
    // 0x90 is note-on on channel 1, and by MIDI convention velocity 0 ends the note. The mask
    // keeps data bytes below 128, as a higher one would read as a status byte; note 130 goes out
    // as 2.
    return sendMidiToHost(0x90, uint8_t(note & 0x7F), uint8_t(velocity & 0x7F));
}

bool SynthEffect::sendControllerToHost(int controller, int value) {
    // 0xB0 is control change on channel 1. A value out of range wraps and is not limited: 200 goes
    // out as 72.
    return sendMidiToHost(0xB0, uint8_t(controller & 0x7F), uint8_t(value & 0x7F));
}

// --- routing and manual -------------------------------------------------------------------

void SynthEffect::requestManual() {
    const uint32_t now = services_.milliseconds();
    // Requests soon after an accepted one are dropped, so a controller sending a run of messages
    // does not open the manual again and again. The flag lets the first request through whatever
    // the clock reads.
    if (manualOpened_.load(std::memory_order_relaxed) &&
        now - manualOpenedAt_.load(std::memory_order_relaxed) < kManualIntervalMs)
        return;
    // openManual can show a box and wait for the user, which the audio thread must not do. Only
    // the editor's thread runs it directly; other callers leave it to a thread.
    if (!onEditorThread()) {
        // Two threads may ask at once (a controller on the audio thread, a host thread): one
        // of them starts the thread, and only one touches the thread object at a time.
        std::lock_guard lock(manualMutex_);
        if (manualRunning_.load(std::memory_order_acquire)) return;
        // Assigning to a std::thread that is still joinable would end the program, so even a
        // finished one is joined first.
        if (manualThread_.joinable()) manualThread_.join();  // finished: its flag is down
        // Raised before the thread starts. Raised after, it could overwrite the false of a thread
        // that had already finished, and later requests would be turned away.
        manualRunning_.store(true, std::memory_order_release);
        manualThread_ = std::thread([this] {
            openManual();
            manualRunning_.store(false, std::memory_order_release);
        });
    } else {
        openManual();
    }
    // The time of the request, not of its end: on the editor's thread openManual may have waited
    // on a box, and that wait counts towards the interval.
    manualOpenedAt_.store(now, std::memory_order_relaxed);
    manualOpened_.store(true, std::memory_order_relaxed);
}

void SynthEffect::openManual() {
    static const char kManualName[] = "VelmoraManual.htm";
    static const char kCaption[] = "Velmora";
    void* owner = editorWindow();
    const char sep[2] = {services_.pathSeparator(), 0};

    char path[kPathSize];
    services_.manualFolder(path, sizeof path);
    // The chain stops at the first part that does not fit, so a shortened path is not opened. From
    // folder F and separator / it builds F/poo/VelmoraManual.htm.
    bool fits = path[0] != 0 && appendText(path, sep, sizeof path) && appendText(path, "poo", sizeof path) &&
                appendText(path, sep, sizeof path) && appendText(path, kManualName, sizeof path);
    // An unknown folder, a path too long and a document that does not open all lead to the same
    // question below.
    if (fits && services_.openDocument(path)) return;

    if (services_.messageBox(owner, "Could not find manual! Would you like to search for it?", kCaption,
                             MessageButtons::YesNo, MessageIcon::None) != MessageAnswer::Yes)
        return;
    char found[kPathSize];
    if (services_.searchFile(kManualName, found, sizeof found))
        services_.openDocument(found);
    else
        services_.messageBox(owner, "Could not find manual!", kCaption, MessageButtons::Ok, MessageIcon::None);
}

// --- entry ----------------------------------------------------------------------------------

vst::AEffect* createEffectInstance(vst::AudioMasterCallback master, PlatformServices& services,
                                   EditorMaker makeEditor) {
    // Asked before anything is built, hence the null effect in the call. A host that answers 0 for
    // its version gets no instance.
    if (!master || master(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    // nothrow turns a failed allocation into a null result for the host instead of an exception
    // crossing its interface.
    SynthEffect* effect = new (std::nothrow) SynthEffect(master, services, makeEditor);
    if (!effect) return nullptr;
    // The object exists but its editor could not be made, so it is deleted here and the host gets
    // null, as if nothing had been built.
    if (outOfMemory) {
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}

}  // namespace velmora
