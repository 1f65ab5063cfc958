/*
 * Connects the C function table the host calls with the virtual methods of the plug-in object. The
 * constructor fills the table with bridge functions; each finds the object through the AEffect and
 * forwards the call, and dispatch sorts the numbered requests into virtual calls. The other
 * direction goes through the stored host callback, which may be null, so each call to the host
 * checks it first. The object owns its editor and ends its own life when the host sends effClose.
 */
#include "core/vst/audio_effect_x.h"

#include <cstring>

#include "core/base/text_copy.h"

namespace vst {

namespace {

// The table needs plain function pointers, so a member function cannot stand there directly. A
// null effect or an empty object field answers 0.
intptr_t dispatcherBridge(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    AudioEffectX* fx = AudioEffectX::fromAeffect(e);
    return fx ? fx->dispatch(opcode, index, value, ptr, opt) : 0;
}

// Only NaN is replaced, being the one value that differs from itself; numbers outside 0 to 1 reach
// setParameter unchanged.
void setParameterBridge(AEffect* e, int32_t index, float value) {
    if (AudioEffectX* fx = AudioEffectX::fromAeffect(e)) {
        if (value != value) value = 0.0f;  // a NaN from the host would poison derived state
        fx->setParameter(index, value);
    }
}

float getParameterBridge(AEffect* e, int32_t index) {
    AudioEffectX* fx = AudioEffectX::fromAeffect(e);
    return fx ? fx->getParameter(index) : 0.0f;
}

void processBridge(AEffect* e, float** inputs, float** outputs, int32_t frames) {
    if (AudioEffectX* fx = AudioEffectX::fromAeffect(e)) fx->process(inputs, outputs, frames);
}

void processReplacingBridge(AEffect* e, float** inputs, float** outputs, int32_t frames) {
    if (AudioEffectX* fx = AudioEffectX::fromAeffect(e)) fx->processReplacing(inputs, outputs, frames);
}

}  // namespace

// effect_ is zeroed by its initializer before this body runs, so fields not set here, such as
// flags and uniqueID, start at 0 until a derived class sets them.
AudioEffectX::AudioEffectX(AudioMasterCallback master, int32_t numPrograms, int32_t numParams)
    : audioMaster_(master) {
    effect_.magic = kEffectMagic;
    effect_.dispatcher = dispatcherBridge;
    effect_.process = processBridge;
    effect_.setParameter = setParameterBridge;
    effect_.getParameter = getParameterBridge;
    effect_.processReplacing = processReplacingBridge;
    effect_.numPrograms = numPrograms;
    effect_.numParams = numParams;
    effect_.numInputs = 1;
    effect_.numOutputs = 2;
    effect_.ioRatio = 1.0f;
    // Stored as AudioEffectX* because fromAeffect casts the void pointer back to exactly that
    // type. The address must stay fixed while the host holds the record, which is why the class
    // cannot be copied.
    effect_.object = this;
    effect_.version = 1;
}

// The derived part of the effect is already destroyed when the editor is deleted here, so an
// editor's destructor must not count on the derived class's members or overrides.
AudioEffectX::~AudioEffectX() { delete editor_; }

// Ownership passes to this object. The flag follows the pointer, so a null editor also withdraws
// the announcement to the host.
void AudioEffectX::setEditor(AEffEditor* editor) {
    editor_ = editor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffectX::setFlag(int32_t flag, bool on) {
    if (on)
        effect_.flags |= flag;
    else
        effect_.flags &= ~flag;
}

// Both defaults leave the output buffers as they were; a plug-in that makes sound overrides them.
void AudioEffectX::process(float**, float**, int32_t) {}
void AudioEffectX::processReplacing(float**, float**, int32_t) {}

int32_t AudioEffectX::getPlugCategory() {
    return (effect_.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

intptr_t AudioEffectX::hostVersion() {
    return audioMaster_ ? audioMaster_(&effect_, audioMasterVersion, 0, 0, nullptr, 0) : 0;
}

// The value is stored before the host is told, so a host that reads the parameter back during the
// callback gets the new value.
void AudioEffectX::setParameterAutomated(int32_t index, float value) {
    setParameter(index, value);
    if (audioMaster_) audioMaster_(&effect_, audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffectX::wantEvents(int32_t filter) {
    if (audioMaster_) audioMaster_(&effect_, audioMasterWantMidi, 0, filter, nullptr, 0);
}

void AudioEffectX::updateDisplay() {
    if (audioMaster_) audioMaster_(&effect_, audioMasterUpdateDisplay, 0, 0, nullptr, 0);
}

// The width travels in index and the height in value. Only an answer of exactly 1 counts as done.
bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
    return audioMaster_ && audioMaster_(&effect_, audioMasterSizeWindow, width, height, nullptr, 0) == 1;
}

// The host returns an address as a number. It may be null, and the record's flags must be checked
// before its fields are used.
VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
    if (!audioMaster_) return nullptr;
    return reinterpret_cast<VstTimeInfo*>(audioMaster_(&effect_, audioMasterGetTime, 0, filter, nullptr, 0));
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
    if (!audioMaster_) return false;
    return audioMaster_(&effect_, audioMasterProcessEvents, 0, 0, events, 0) == 1;
}

intptr_t AudioEffectX::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    char scratch[kTextScratch];
    // Zeroed so that a method that writes nothing leaves an empty text instead of stack contents.
    memset(scratch, 0, sizeof scratch);
    char* text = static_cast<char*>(ptr);
    // Texts are composed in the scratch buffer and handed over within the call's limit.
    auto textCall = [&](auto&& produce, int capacity) -> intptr_t {
        // Without a host buffer the method behind the call is not run at all.
        if (!text) return 0;
        intptr_t result = produce(scratch);
        // The copy happens even when the method returned false, so the host's buffer is written in
        // either case.
        velmora::copyText(text, scratch, capacity);
        return result;
    };

    switch (opcode) {
        case effOpen: open(); return 0;
        case effClose:
            close();
            // Needs an object made with new. Nothing after this line may touch a member, so the
            // result is a constant.
            delete this;  // the host gives up the instance with this call
            return 1;
        case effSetProgram:
            // Only a program number: a value beyond 32 bits must not select one by its low bits.
            if (value >= 0 && value < effect_.numPrograms) setProgram(int32_t(value));
            return 0;
        case effGetProgram: return getProgram();
        case effSetProgramName:
            if (text) {
                // The incoming name is bounded too: setProgramName sees a private copy held to the
                // 24-byte limit, not the host's own string.
                velmora::copyText(scratch, text, kMaxProgNameLen);
                setProgramName(scratch);
            }
            return 0;
        case effGetProgramName:
            return textCall([&](char* s) { getProgramName(s); return intptr_t(0); }, kMaxProgNameLen);
        case effGetParamLabel:
            return textCall([&](char* s) { getParameterLabel(index, s); return intptr_t(0); }, kMaxParamStrLen);
        case effGetParamDisplay:
            return textCall([&](char* s) { getParameterDisplay(index, s); return intptr_t(0); }, kMaxParamStrLen);
        case effGetParamName:
            return textCall([&](char* s) { getParameterName(index, s); return intptr_t(0); }, kMaxParamStrLen);
        case effSetSampleRate: setSampleRate(opt); return 0;
        case effSetBlockSize: setBlockSize(int32_t(value)); return 0;
        case effMainsChanged:
            if (value)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect: {
            if (!ptr) return 0;
            ERect** out = static_cast<ERect**>(ptr);
            // With no editor, or when getRect fails, the host still gets a pointer to a valid
            // record, the all-zero fallbackRect_, along with the result 0. That rectangle is a
            // member so that it outlives the call.
            if (editor_) {
                ERect* rect = nullptr;
                if (editor_->getRect(&rect) && rect) {
                    *out = rect;
                    return 1;
                }
            }
            *out = &fallbackRect_;
            return 0;
        }
        case effEditOpen: return (editor_ && editor_->open(ptr)) ? 1 : 0;
        case effEditClose:
            if (editor_) editor_->close();
            return editor_ ? 1 : 0;
        case effEditIdle:
            if (editor_) editor_->idle();
            return editor_ ? 1 : 0;
        // Keys that arrive before open or after close are reported as not taken.
        case effEditKeyDown: return (editor_ && editor_->isOpen() && editor_->onKeyDown(index, int(value))) ? 1 : 0;
        case effGetChunk: return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
        // The sign is tested before the cast, since a negative value would turn into an enormous
        // size_t.
        case effSetChunk: return ptr && value > 0 ? setChunk(ptr, size_t(value), index != 0) : 0;
        case effProcessEvents: return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effGetProgramNameIndexed:
            return textCall([&](char* s) { return intptr_t(getProgramNameIndexed(int32_t(value), index, s)); },
                            kMaxProgNameLen);
        case effCopyProgram: return copyProgram(index) ? 1 : 0;
        case effGetInputProperties:
            return ptr ? intptr_t(getInputProperties(index, static_cast<VstPinProperties*>(ptr))) : 0;
        case effGetOutputProperties:
            return ptr ? intptr_t(getOutputProperties(index, static_cast<VstPinProperties*>(ptr))) : 0;
        case effGetPlugCategory: return getPlugCategory();
        case effGetEffectName:
            return textCall([&](char* s) { return intptr_t(getEffectName(s)); }, kMaxEffectNameLen);
        case effGetVendorString:
            return textCall([&](char* s) { return intptr_t(getVendorString(s)); }, kMaxVendorStrLen);
        case effGetProductString:
            return textCall([&](char* s) { return intptr_t(getProductString(s)); }, kMaxProductStrLen);
        case effGetVendorVersion: return getVendorVersion();
        case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
        case effCanDo: return text ? canDo(text) : 0;
        case effGetTailSize: return 0;
        case effGetVstVersion: return kVstVersion;
        default: return 0;
    }
}

}  // namespace vst
