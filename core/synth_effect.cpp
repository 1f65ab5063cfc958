/*
 * Connects the host's VST calls to the synth's modules, program bank, engine and editor. A
 * parameter index is resolved to a module and a local slot; setParameter stores the value there
 * and then lets the editor or the module react. A program change sends its values down that same
 * path, then rebuilds the routing table and publishes it to the engine. Rendering and incoming
 * MIDI go to the engine, which calls back here for sample views and preview sound. Sample rate,
 * sine table and note increments are shared with the engine by pointer, so the constructor sets
 * them up before it loads program 0.
 */
#include "core/synth_effect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/catalogue/layout.h"
#include "core/editor_frame_request.h"
#include "core/portable_math.h"
#include "core/text_copy.h"
#include "core/value_math.h"
#include "editor/synth_editor.h"
#include "platform/services.h"

namespace velmora {

// Stays set for the life of the process once raised: nothing here clears it, so
// createEffectInstance then refuses further instances too.
bool outOfMemory = false;

namespace {

constexpr double kNote0Hz = 8.175798915643817;
constexpr double kSemitoneRatio = 1.0594630943593;
// Table positions in one cycle, the unit in which noteIncrement steps.
constexpr int kGeneratorCycle = 4096;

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
    // The float literal rounds to 10000000, the first magnitude whose integer part no longer fits
    // the fixed format: 9999999 still prints in full below, while 10000000 becomes "1.00e+07".
    if (std::fabs(value) >= 9999999.5f) {
        snprintf(buffer, sizeof buffer, "%.2e", double(value));
    } else {
        snprintf(buffer, sizeof buffer, "%.6f", double(value));
        // Cuts without rounding. 0.5 prints as "0.500000" and fits exactly; 1234567.5 is cut to
        // "1234567." and the dangling point is then removed, giving "1234567".
        buffer[8] = 0;
        size_t n = strlen(buffer);
        if (n > 0 && buffer[n - 1] == '.') buffer[n - 1] = 0;
    }
    copyText(text, buffer, vst::kMaxParamStrLen);
}

}  // namespace

// Modules are wired by address: the engine keeps working on these very members, so the object must
// stay where it was built. The tables and the timing are passed on before the body fills them,
// which means a module constructor must not read through those pointers yet.
SynthEffect::SynthEffect(vst::AudioMasterCallback master, PlatformServices& services)
    : vst::AudioEffectX(master, kNumPrograms, kNumParams),
      services_(services),
      global_(this),
      signal_{{this, 0}, {this, 1}, {this, 2}},
      filter_{FilterModule(0), FilterModule(1), FilterModule(2)},
      modulation_{ModulationModule(0), ModulationModule(1), ModulationModule(2)},
      envelope_{{&timing_, sineTable, 0}, {&timing_, sineTable, 1}, {&timing_, sineTable, 2}},
      pan_{PanModule(0), PanModule(1), PanModule(2)},
      engine_(EngineModules{&global_,
                            {&signal_[0], &signal_[1], &signal_[2]},
                            {&filter_[0], &filter_[1], &filter_[2]},
                            {&envelope_[0], &envelope_[1], &envelope_[2]},
                            {&modulation_[0], &modulation_[1], &modulation_[2]},
                            {&pan_[0], &pan_[1], &pan_[2]},
                            sineTable,
                            noteIncrement,
                            &timing_},
              *this) {
    for (ProgramRecord& record : programs_) record.setNew();

    setNumInputs(0);
    setNumOutputs(2);
    setFlag(vst::effFlagsCanReplacing, true);
    setFlag(vst::effFlagsIsSynth, true);
    setUniqueID(kUniqueId);

    initFactoryPrograms(programs_);
    midiOut_.type = vst::kVstMidiType;
    midiOut_.byteSize = 24;
    midiOutList_.numEvents = 1;
    // The list points permanently at the one event member, so sendMidiToHost only has to change
    // the data bytes.
    midiOutList_.events[0] = reinterpret_cast<vst::VstEvent*>(&midiOut_);
    // Runs before the modules are initialised; constructed_ is still false, so setSampleRate
    // leaves the envelopes alone here.
    setSampleRate(44100.0f);
    for (int k = 0; k < kSineTableSize; ++k) sineTable[k] = portable::sin(2.0 * M_PI * k / kSineTableSize);
    services_.installationFolder(installFolder_, sizeof installFolder_);

    screenWidth = services_.screenWidth();
    screenHeight = services_.screenHeight();
    infoParam = kNumParams;

    // Modules are initialised before setProgram(0) below, which writes values into them and
    // triggers their onChange.
    keyboard_.init(kKeyboardX, kKeyboardY);
    global_.init(kGlobalX, kGlobalY);
    for (int r = 0; r < kNumRows; ++r) {
        signal_[r].initRow();
        filter_[r].initRow();
        envelope_[r].initRow();
        modulation_[r].initRow();
        pan_[r].initRow();
    }
    engine_.mapControllers();

    // No program is current yet. Without this, setProgram(0) could return early as "already
    // selected"; the negative value also keeps it from storing live values into a record.
    curProgram_ = -1;
    setProgram(0);

    // Created after the first program change, so those values went straight to the modules'
    // onChange instead of through an editor.
    SynthEditor* editor = new (std::nothrow) SynthEditor(this);
    if (!editor) outOfMemory = true;
    setEditor(editor);
    constructed_ = true;
}

// The manual thread uses this object, its services and the editor pointer, so it is joined before
// anything is destroyed. The join lasts as long as openManual does, including a message box the
// user has not answered.
SynthEffect::~SynthEffect() {
    if (manualThread_.joinable()) manualThread_.join();
    // The editor and its controls go before the modules they point into.
    delete editor_;
    editor_ = nullptr;
}

SynthEditor* SynthEffect::editor() const { return static_cast<SynthEditor*>(editor_); }

// The row is used as an array index unchecked, so locateParam must deliver one within
// 0..kNumRows-1. An index that belongs to no module gives null, which callers treat as an invalid
// parameter.
ParamModule* SynthEffect::moduleFor(const ParamLocation& loc) {
    switch (loc.module) {
        case ModuleClass::Keyboard: return &keyboard_;
        case ModuleClass::Global: return &global_;
        case ModuleClass::Signal: return &signal_[loc.row];
        case ModuleClass::Filter: return &filter_[loc.row];
        case ModuleClass::Envelope: return &envelope_[loc.row];
        case ModuleClass::Modulation: return &modulation_[loc.row];
        case ModuleClass::Pan: return &pan_[loc.row];
        case ModuleClass::None: break;
    }
    return nullptr;
}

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
    // Stored before anyone is notified, because onChange receives only the local index and has to
    // find the new value in the module.
    module->values[loc.local] = value;
    if (SynthEditor* ed = editor())
        ed->setParameter(index, value);
    else
        module->onChange(loc.local);
}

float SynthEffect::getParameter(int32_t index) {
    ParamLocation loc = locateParam(index);
    ParamModule* module = moduleFor(loc);
    return module ? module->values[loc.local].load() : 0.0f;
}

void SynthEffect::getParameterName(int32_t index, char* text) {
    const ParamDesc* d = descriptor(index);
    copyText(text, d ? d->name : "", vst::kMaxParamStrLen);
}

void SynthEffect::getParameterLabel(int32_t index, char* text) {
    const ParamDesc* d = descriptor(index);
    copyText(text, d ? d->label : "", vst::kMaxParamStrLen);
}

void SynthEffect::getParameterDisplay(int32_t index, char* text) {
    if (!descriptor(index)) {
        text[0] = 0;
        return;
    }
    formatPlainNumber(getParameter(index), text);
}

// --- programs ---------------------------------------------------------------------------

void SynthEffect::setProgram(int32_t p) {
    // Selecting the current program again does nothing, so live edits are not reset to the stored
    // values.
    if (p == curProgram_ || p < 0 || p >= kNumPrograms) return;
    // Keyboard parameters are not part of a program: they are neither saved nor loaded, just set
    // to zero on each change.
    for (int index = kKeyboardFirst; index < kKeyboardCount; ++index) setParameter(index, 0.0f);
    ProgramRecord* leaving = curProgram_ >= 0 ? &programs_[curProgram_] : nullptr;
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        if (leaving) {
            // The live value must be read before setParameter overwrites the same slot with the
            // new program's value. This is how edits reach the bank: until a change of program,
            // they exist only in the modules.
            float live = getParameter(index);
            if (live != leaving->valueOf(index)) leaving->valueOf(index) = live;
        }
        setParameter(index, programs_[p].valueOf(index));
    }
    curProgram_ = p;
    // Done once, after all rows hold their new settings, so the engine is not handed a table made
    // from a mix of two programs.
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
    // Assigns the whole record, name included. Copying a program onto itself counts as success.
    if (destination != curProgram_) programs_[destination] = programs_[curProgram_];
    return true;
}

// --- identity ---------------------------------------------------------------------------

bool SynthEffect::getOutputProperties(int32_t index, vst::VstPinProperties* properties) {
    if (index < 0 || index > 1 || !properties) return false;
    // Gives "Vel L1" for index 0 and "Vel R1" for index 1.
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
    // In VST, 1 means yes and -1 means no; 0 would mean "don't know".
    return -1;
}

// Width and height are filled in even when the picture does not fit or rgb is null, so a caller
// can learn the size from a call that answers 0. A window the user has open is left open; one
// opened headless for this call is closed again.
intptr_t SynthEffect::vendorSpecific(int32_t index, intptr_t, void* ptr, float) {
    if (index != kEditorFrameCall || !ptr) return 0;
    auto* request = static_cast<EditorFrameRequest*>(ptr);
    SynthEditor* ed = editor();
    if (!ed) return 0;
    // The picture of a window already open is what the user sees; otherwise open one headless.
    const bool wasOpen = ed->isOpen();
    if (!wasOpen && !ed->openHeadless()) return 0;
    ed->idle();
    const gui::Pixmap& buffer = ed->frame()->buffer();
    // Counts whole rows at the buffer's stride, in 64 bits so that the product cannot overflow an
    // int.
    const int64_t bytes = int64_t(buffer.stride()) * buffer.height();
    request->width = buffer.width();
    request->height = buffer.height();
    const bool fits = request->rgb && request->capacity >= bytes;
    if (fits) memcpy(request->rgb, buffer.data(), size_t(bytes));
    if (!wasOpen) ed->close();
    return fits ? 1 : 0;
}

// --- engine settings ----------------------------------------------------------------------

void SynthEffect::fillNoteIncrements() {
    // Table positions per output sample for note 0; each semitone multiplies it. At 44100 Hz note
    // 0 gets about 0.7594 and note 69 about 40.87, which is 440 Hz * 4096 / 44100.
    double inc = kNote0Hz * kGeneratorCycle / timing_.sampleRate;
    for (int n = 0; n < 128; ++n) {
        noteIncrement[n] = inc;
        inc *= kSemitoneRatio;
    }
}

void SynthEffect::setSampleRate(float rate) {
    // A rate that is not a positive number would leave the engine without a clock.
    if (!(rate > 0.0f) || std::isinf(rate)) return;
    vst::AudioEffectX::setSampleRate(rate);
    timing_.sampleRate = rate;
    timing_.nyquist = timing_.sampleRate * 0.5;
    // About 0.3 ms in whole samples: 44100 Hz gives 13.23, cut to 13. Rates under roughly 3334 Hz
    // would give 0, hence the lower limit of one sample.
    timing_.tickLength = truncToInt(timing_.sampleRate * 0.0003);
    if (timing_.tickLength < 1) timing_.tickLength = 1;
    fillNoteIncrements();
    preview_.setHostSampleRate(timing_.sampleRate);
    // The envelope rates are per tick, so they follow the new rate at once.
    if (constructed_)
        for (EnvelopeModule& env : envelope_) env.onChange(6);
}

void SynthEffect::setBlockSize(int32_t size) {
    vst::AudioEffectX::setBlockSize(size);
    engine_.setBlockSize(size);
}

// Tells the host that this plug-in wants events; older VST hosts send no MIDI without it.
void SynthEffect::resume() { wantEvents(1); }

int32_t SynthEffect::processEvents(vst::VstEvents* events) { return engine_.processEvents(events); }

// In VST, process adds to what the output buffers already hold, while processReplacing overwrites
// them; the last argument of render selects between the two.
void SynthEffect::process(float**, float** outputs, int32_t frames) { engine_.render(outputs, frames, false); }

void SynthEffect::processReplacing(float**, float** outputs, int32_t frames) {
    engine_.render(outputs, frames, true);
}

// Answers 0 for an index outside the parameters. The cast is needed only because moduleFor is not
// const; nothing is changed through it.
int SynthEffect::controllerOf(int index) const {
    ParamLocation loc = locateParam(index);
    ParamModule* module = const_cast<SynthEffect*>(this)->moduleFor(loc);
    return module ? module->desc(loc.local).controller : 0;
}

// Pairs with rowSamplesDone: beginBlock takes the row's sample for this block and endBlock
// releases it. The view carries the data pointer, not a copy of the audio, so it must not be used
// after rowSamplesDone.
SampleView SynthEffect::rowSample(int row) {
    const PlayableSample* s = signal_[row].sample.playback.beginBlock();
    SampleView v;
    v.data = s->data;
    v.frames = s->frameCount;
    v.bits = s->bitsPerSample;
    v.bytesPerSample = s->bytesPerSample;
    v.gain = s->gain;
    v.sampleRate = s->sampleRate;
    v.loop = s->loop.flag != 0;
    v.loopStart = s->loop.start;
    v.loopEnd = s->loop.end;
    return v;
}

void SynthEffect::rowSamplesDone() {
    for (SignalModule& s : signal_) s.sample.playback.endBlock();
}

void SynthEffect::mixPreview(float* left, float* right, int frames) { preview_.mix(left, right, frames); }

void* SynthEffect::editorWindow() const { return editor() ? editor()->nativeWindow() : nullptr; }

bool SynthEffect::onEditorThread() const { return editor() && editor()->onEditorThread(); }

void SynthEffect::deferMessage(void* synth, const char* text, const char* caption) {
    static_cast<SynthEffect*>(synth)->pendingMessages_.post(text, caption);
}

// --- MIDI to the host -----------------------------------------------------------------------

bool SynthEffect::sendMidiToHost(uint8_t status, uint8_t d1, uint8_t d2) {
    // One event object is reused, so each send overwrites the previous message.
    midiOut_.midiData[0] = char(status);
    midiOut_.midiData[1] = char(d1);
    midiOut_.midiData[2] = char(d2);
    midiOut_.midiData[3] = 0;
    return sendVstEventsToHost(&midiOutList_);
}

bool SynthEffect::sendNoteToHost(int note, int velocity) {
    // Note-on, channel 1; by MIDI convention velocity 0 releases the note. The masks keep data
    // bytes within 0..127 by wrapping, not clamping: 130 becomes 2.
    return sendMidiToHost(0x90, uint8_t(note & 0x7F), uint8_t(velocity & 0x7F));
}

bool SynthEffect::sendControllerToHost(int controller, int value) {
    return sendMidiToHost(0xB0, uint8_t(controller & 0x7F), uint8_t(value & 0x7F));
}

// --- routing and manual -------------------------------------------------------------------

void SynthEffect::rebuildRouting() {
    // Collects the four settings per row that routing depends on. A change to any of them takes
    // effect in the engine only after this method has run.
    RowRouting rows[kNumRows];
    for (int r = 0; r < kNumRows; ++r) {
        rows[r].signalType = signal_[r].signalType;
        rows[r].mixMode = signal_[r].mixMode;
        rows[r].filterType = filter_[r].filterType;
        rows[r].chain = filter_[r].chain;
    }
    routing_ = buildRouting(rows);
    engine_.publishRouting(routing_);
}

void SynthEffect::requestManual() {
    // The unsigned difference survives the counter's wrap: opened 1000 ms before the wrap and
    // asked again 1000 ms after it, the result is 2000, still inside the interval. manualOpened_
    // is checked as well, because a zero time stamp alone would block requests during the clock's
    // first three seconds.
    const uint32_t now = services_.milliseconds();
    if (manualOpened_.load(std::memory_order_relaxed) &&
        now - manualOpenedAt_.load(std::memory_order_relaxed) < kManualIntervalMs)
        return;
    if (!onEditorThread()) {
        // Two threads may ask at once (a controller on the audio thread, a host thread): one
        // of them starts the thread, and only one touches the thread object at a time.
        std::lock_guard lock(manualMutex_);
        if (manualRunning_.load(std::memory_order_acquire)) return;
        // Assigning to a std::thread that is still joinable would terminate the process. The wait
        // is short, since lowering the flag is the last thing the old thread does.
        if (manualThread_.joinable()) manualThread_.join();  // finished: its flag is down
        // Raised before the thread starts; set afterwards, it could overwrite the false of a
        // thread that had already finished and block later requests for good.
        manualRunning_.store(true, std::memory_order_release);
        manualThread_ = std::thread([this] {
            openManual();
            manualRunning_.store(false, std::memory_order_release);
        });
    } else {
        openManual();
    }
    // Stamps the time of the request, not the end of openManual, so time spent in a message box on
    // the editor's thread counts towards the interval.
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
    // The chain stops at the first append that fails. An empty folder or a path that does not fit
    // in kPathSize skips opening and leads to the search question below.
    bool fits = path[0] != 0 && appendText(path, sep, sizeof path) && appendText(path, "poo", sizeof path) &&
                appendText(path, sep, sizeof path) && appendText(path, kManualName, sizeof path);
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

vst::AEffect* createEffectInstance(vst::AudioMasterCallback master, PlatformServices& services) {
    // The pointer is tested before it is called. A host that answers version 0 is refused before
    // anything is allocated.
    if (!master || master(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    SynthEffect* effect = new (std::nothrow) SynthEffect(master, services);
    if (!effect) return nullptr;
    // The flag can only be tested after construction, since the constructor itself raises it when
    // the editor cannot be allocated. The finished effect is then deleted, not handed out without
    // an editor.
    if (outOfMemory) {
        delete effect;
        return nullptr;
    }
    // No other reference to the effect is kept here; from now on it is reached through the AEffect
    // the host holds.
    return effect->getAeffect();
}

}  // namespace velmora
