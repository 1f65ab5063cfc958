// A plug-in for the renderer's tests that plays back what the host tells it, so that a test
// can read it from the rendered file:
//   output 0: program + tempo / 1000 while the host's time info is consistent (valid tempo,
//             playing, sample position equal to the frames processed so far, the sample rate
//             set, musical position never falling); negative when something is wrong:
//             -1 time info, -2 an event outside its block, -3 a block without processEvents
//             before it, -4 a block longer than the block size set;
//   output 1: at each MIDI event's deltaFrames, status + data1 / 128 + data2 / 16384;
//   output 2: the value of parameter 0, which each program change sets to program / 10 (as
//             a plug-in's programs set their parameters).
// Parameter 1 set to 0.5 or more makes the probe crash (abort) in its first block, as a
// broken plug-in might. When PROBE_STARTED_FILE names a file, the probe creates it at its
// first block, so that a test knows the render is under way.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/vst_abi.h"

using namespace vsthost;

namespace {

constexpr int kOutputs = 3;
constexpr int kParams = 2;
constexpr int kPrograms = 4;
const char* const kProgramNames[kPrograms] = {"First", "Second", "Third", "Fourth"};

struct Probe {
    AEffect effect{};
    HostCallback host = nullptr;
    float params[kParams] = {0.25f, 0.0f};
    int program = 0;
    double sampleRate = 44100.0;
    int blockSize = 1024;
    double framesDone = 0;
    double lastPpq = -1.0;
    bool started = false;
    bool eventsArrived = false;
    std::vector<VstMidiEvent> events;
};

Probe* probeOf(AEffect* effect) { return static_cast<Probe*>(effect->object); }

void copyText(void* ptr, const char* text, std::size_t limit) {
    std::snprintf(static_cast<char*>(ptr), limit, "%s", text);
}

// output 0's value for this block.
float transportValue(Probe& p, int frames) {
    if (!p.eventsArrived) return -3.0f;
    if (frames > p.blockSize) return -4.0f;
    for (const VstMidiEvent& e : p.events)
        if (e.deltaFrames < 0 || e.deltaFrames >= frames) return -2.0f;
    const intptr_t answer = p.host(&p.effect, audioMasterGetTime, 0, kVstTempoValid | kVstPpqPosValid, nullptr, 0.0f);
    if (answer == 0) return -1.0f;
    const auto* info = reinterpret_cast<const VstTimeInfo*>(answer);
    const int32_t needed = kVstTempoValid | kVstTransportPlaying | kVstPpqPosValid;
    const bool consistent = (info->flags & needed) == needed && info->samplePos == p.framesDone &&
                            info->sampleRate == p.sampleRate && info->ppqPos >= p.lastPpq && info->tempo > 0;
    if (!consistent) return -1.0f;
    p.lastPpq = info->ppqPos;
    return float(p.program + info->tempo / 1000.0);
}

void processReplacing(AEffect* effect, float** /*inputs*/, float** outputs, int32_t frames) {
    Probe& p = *probeOf(effect);
    if (p.params[1] >= 0.5f) std::abort();
    if (!p.started) {
        p.started = true;
        if (const char* marker = std::getenv("PROBE_STARTED_FILE"))
            if (std::FILE* f = std::fopen(marker, "w")) std::fclose(f);
    }
    const float transport = transportValue(p, frames);
    for (int i = 0; i < frames; ++i) {
        outputs[0][i] = transport;
        outputs[1][i] = 0.0f;
        outputs[2][i] = p.params[0];
    }
    for (const VstMidiEvent& e : p.events) {
        if (e.deltaFrames < 0 || e.deltaFrames >= frames) continue;
        const auto byte = [&](int i) { return double(static_cast<unsigned char>(e.midiData[i])); };
        outputs[1][e.deltaFrames] = float(byte(0) + byte(1) / 128.0 + byte(2) / 16384.0);
    }
    p.events.clear();
    p.eventsArrived = false;
    p.framesDone += frames;
}

void process(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
    processReplacing(effect, inputs, outputs, frames);
}

void setParameter(AEffect* effect, int32_t index, float value) {
    if (index >= 0 && index < kParams) probeOf(effect)->params[index] = value;
}

float getParameter(AEffect* effect, int32_t index) {
    return index >= 0 && index < kParams ? probeOf(effect)->params[index] : 0.0f;
}

intptr_t dispatcher(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    Probe& p = *probeOf(effect);
    switch (opcode) {
        case effClose: delete &p; return 1;
        case effSetSampleRate: p.sampleRate = opt; return 1;
        case effSetBlockSize: p.blockSize = int(value); return 1;
        case effSetProgram:
            if (value >= 0 && value < kPrograms) {
                p.program = int(value);
                p.params[0] = 0.1f * float(value);
            }
            return 1;
        case effGetProgram: return p.program;
        case effGetProgramName: copyText(ptr, kProgramNames[p.program], kVstMaxProgNameLen); return 1;
        case effGetProgramNameIndexed:
            if (index < 0 || index >= kPrograms) return 0;
            copyText(ptr, kProgramNames[index], kVstMaxProgNameLen);
            return 1;
        case effGetParamName: copyText(ptr, index == 0 ? "level" : "crash", kVstMaxParamStrLen); return 1;
        case effProcessEvents: {
            const auto* block = static_cast<const VstEvents*>(ptr);
            p.eventsArrived = true;
            for (int32_t i = 0; block && i < block->numEvents; ++i) {
                const VstEvent* e = block->events[i];
                if (e->type != kVstMidiType) continue;
                VstMidiEvent copy;
                std::memcpy(&copy, e, sizeof copy);
                p.events.push_back(copy);
            }
            return 1;
        }
        case effCanDo: {
            const char* what = static_cast<const char*>(ptr);
            for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"})
                if (what && std::strcmp(what, yes) == 0) return 1;
            return -1;
        }
        case effGetPlugCategory: return kPlugCategSynth;
        case effGetVstVersion: return 2400;
        default: return 0;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback host) {
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    auto* p = new Probe;
    p->host = host;
    AEffect& e = p->effect;
    e.magic = kEffectMagic;
    e.dispatcher = dispatcher;
    e.process = process;
    e.processReplacing = processReplacing;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.numPrograms = kPrograms;
    e.numParams = kParams;
    e.numInputs = 0;
    e.numOutputs = kOutputs;
    e.flags = effFlagsCanReplacing | effFlagsIsSynth;
    e.object = p;
    e.uniqueID = fourCC('P', 'r', 'b', 'e');
    e.version = 1;
    return &e;
}
