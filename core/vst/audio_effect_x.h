// The plug-in side of the VST 2.x boundary: publishes the AEffect, turns the host's dispatcher
// calls into virtual operations and offers the calls back to the host. Every text written into
// a host buffer is bounded by what the interface promises for that call.
//
// Life cycle, and the thread each call comes on:
//   1. The entry point builds the object with the host's callback; the host reads the AEffect.
//   2. Host thread: effOpen (open), effSetSampleRate and effSetBlockSize, then
//      effMainsChanged 1 (resume). Rate and block size change only while suspended.
//   3. Audio thread, while resumed: processEvents before the block it belongs to, then
//      processReplacing (or process). setParameter may come here too, for automation.
//   4. Host thread, at any time: parameter and program calls and their texts, canDo, the
//      vendor calls; the editor's calls (effEditOpen, effEditIdle, effEditClose) on the thread
//      that runs the host's windows.
//   5. effMainsChanged 0 (suspend), then effClose: close, and the object deletes itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/vst/aeff_editor.h"
#include "core/vst/aeffect.h"

namespace vst {

class AudioEffectX {
public:
    AudioEffectX(AudioMasterCallback master, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffectX();
    AudioEffectX(const AudioEffectX&) = delete;
    AudioEffectX& operator=(const AudioEffectX&) = delete;

    AEffect* getAeffect() { return &effect_; }
    static AudioEffectX* fromAeffect(AEffect* e) { return e ? static_cast<AudioEffectX*>(e->object) : nullptr; }

    // Host to plug-in. Text buffers handed to these hold at least kTextScratch bytes; the
    // dispatcher copies the result into the host's buffer within the call's limit.
    static constexpr int kTextScratch = 256;

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate_ = rate; }
    virtual void setBlockSize(int32_t size) { blockSize_ = size; }

    virtual void setProgram(int32_t program) { curProgram_ = program; }
    virtual int32_t getProgram() { return curProgram_; }
    virtual void setProgramName(const char*) {}
    virtual void getProgramName(char* text) { text[0] = 0; }
    virtual bool getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    virtual bool copyProgram(int32_t) { return false; }
    // The state chunk of the bank (isPreset false) or of the current program: its size, with
    // *data pointing at memory that stays valid until the next call; 0 for none.
    virtual int32_t getChunk(void** /*data*/, bool /*isPreset*/) { return 0; }
    // Restores a chunk; 1 when it was taken, 0 when it was refused.
    virtual int32_t setChunk(const void* /*data*/, size_t /*size*/, bool /*isPreset*/) { return 0; }

    virtual void setParameter(int32_t, float) {}
    virtual float getParameter(int32_t) { return 0; }
    virtual void getParameterName(int32_t, char* text) { text[0] = 0; }
    virtual void getParameterLabel(int32_t, char* text) { text[0] = 0; }
    virtual void getParameterDisplay(int32_t, char* text) { text[0] = 0; }
    virtual bool canParameterBeAutomated(int32_t index) { return index >= 0 && index < effect_.numParams; }

    virtual int32_t processEvents(VstEvents*) { return 0; }
    virtual void process(float** inputs, float** outputs, int32_t frames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t frames);

    virtual bool getOutputProperties(int32_t, VstPinProperties*) { return false; }
    virtual bool getInputProperties(int32_t, VstPinProperties*) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual int32_t canDo(const char*) { return 0; }
    // Calls of this plug-in's own (index names the call); 0 for every call it does not know.
    virtual intptr_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
    virtual int32_t getPlugCategory();

    // Plug-in to host.
    intptr_t hostVersion();
    // Sets the parameter and tells the host, as if the user had moved it.
    void setParameterAutomated(int32_t index, float value);
    void wantEvents(int32_t filter = 1);
    // Tells the host that program names or parameter values changed beyond single edits.
    void updateDisplay();
    // Asks the host to give the editor's window a new size; true when it did.
    bool sizeWindow(int32_t width, int32_t height);
    VstTimeInfo* getTimeInfo(int32_t filter);
    bool sendVstEventsToHost(VstEvents* events);

    AEffEditor* getEditor() const { return editor_; }
    float getSampleRate() const { return sampleRate_; }
    int32_t getBlockSize() const { return blockSize_; }

    intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

protected:
    void setEditor(AEffEditor* editor);
    void setNumInputs(int32_t n) { effect_.numInputs = n; }
    void setNumOutputs(int32_t n) { effect_.numOutputs = n; }
    void setUniqueID(int32_t id) { effect_.uniqueID = id; }
    void setFlag(int32_t flag, bool on);
    void programsAreChunks(bool on) { setFlag(effFlagsProgramChunks, on); }

    AudioMasterCallback audioMaster_;
    AEffEditor* editor_ = nullptr;
    int32_t curProgram_ = -1;
    float sampleRate_ = 44100.0f;
    int32_t blockSize_ = 1024;

private:
    AEffect effect_{};
    ERect fallbackRect_{};
};

}  // namespace vst
