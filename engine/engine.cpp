#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/catalogue/row_catalogue.h"
#include "core/value_math.h"
#include "engine/denormals.h"
#include "engine/setups.h"
#include "engine/word_kernel.h"
#include "performance/envelope.h"

namespace velmora {

namespace {

constexpr double kOutputScale = 1.0 / 9.0;
constexpr int kCycle = 4096;

Gen generatorVariant(int signalType, int sampleBits) {
    switch (signalType) {
        case kSignalPulse: return Gen::Pulse;
        case kSignalSaw: return Gen::Saw;
        case kSignalNoise: return Gen::Noise;
        case kSignalSample: return sampleBits == 8 ? Gen::Sample8 : (sampleBits == 16 ? Gen::Sample16 : Gen::Sample24);
        default: return Gen::Off;
    }
}

Mix mixOf(uint32_t word) {
    switch (word & route::kMixMask) {
        case route::kMixSig: return Mix::Sig;
        case route::kMixRing: return Mix::Ring;
        case route::kMixFreq: return Mix::Freq;
        default: return Mix::None;
    }
}

bool sameBlockTotals(const RowRecord& rec, const ModulationTotals& t) {
    return memcmp(rec.blockTotals, t.blockTotals, sizeof rec.blockTotals) == 0;
}

}  // namespace

Engine::Engine(const EngineModules& modules, EngineHost& host) : m_(modules), host_(host) {
    voices_ = VoiceList{};
}

Engine::~Engine() {
    delete[] chainBuffer_;
    delete[] modBuffer_;
}

void Engine::setBlockSize(int32_t n) {
    if (n <= 0 || n == blockSize_) return;
    if (n > capacity_) {
        delete[] chainBuffer_;
        delete[] modBuffer_;
        chainBuffer_ = new (std::nothrow) double[size_t(n)];
        modBuffer_ = new (std::nothrow) double[size_t(n)];
        if (!chainBuffer_ || !modBuffer_) {
            delete[] chainBuffer_;
            delete[] modBuffer_;
            chainBuffer_ = modBuffer_ = nullptr;
            capacity_ = 0;
            blockSize_ = 0;
            return;
        }
        memset(chainBuffer_, 0, sizeof(double) * size_t(n));
        memset(modBuffer_, 0, sizeof(double) * size_t(n));
        capacity_ = n;
    }
    blockSize_ = n;
}

void Engine::render(float** outputs, int32_t frames, bool replacing) {
    if (frames <= 0 || !outputs || !outputs[0] || !outputs[1]) return;
    DenormalGuard guard;
    float* left = outputs[0];
    float* right = outputs[1];
    if (frames != blockSize_) setBlockSize(frames);
    if (replacing) {
        memset(left, 0, sizeof(float) * size_t(frames));
        memset(right, 0, sizeof(float) * size_t(frames));
    }
    updateTempo();
    drainKeyboard();
    sources_[kSrcMouseX] = mouseX_.load(std::memory_order_relaxed);
    sources_[kSrcMouseY] = mouseY_.load(std::memory_order_relaxed);

    if (voices_.count > 0 && capacity_ >= frames) {
        routingExchange_.take(routing_);
        for (int r = 0; r < 3; ++r) samples_[r] = host_.rowSample(r);
        const double outputGain = clamp01(m_.global->volume) * kOutputScale;
        for (int i = 0; i < voices_.count; ++i) renderVoice(voices_.voices[i], frames, left, right, outputGain);
        host_.rowSamplesDone();
        lastIncrement_ = voices_.voices[voices_.count - 1].rows[0].baseIncrement;
        haveLastIncrement_ = true;
        voices_.removeFinished();
    }
    host_.mixPreview(left, right, frames);
}

void Engine::renderVoice(Voice& v, int frames, float* left, float* right, double outputGain) {
    sources_[kSrcKeyVelocity] = v.keyVelocity;
    sources_[kSrcKeyPitch] = v.keyPitch;
    const int begin = v.isNew() ? std::clamp(v.startOffset, 0, frames - 1) : 0;
    if (v.isEnding() && v.endOffset >= frames) v.endOffset = frames - 1;

    // A chain input that no word of this voice fed in this block hears silence.
    for (int k = 0; k < routing_.count; ++k)
        if (routing_.words[k] & route::kChainInput) {
            memset(chainBuffer_ + begin, 0, sizeof(double) * size_t(frames - begin));
            break;
        }

    double envLevel[3], envStage[3];
    bool advanced[3] = {false, false, false};
    bool running = false;
    const int c0 = v.tickCounter;
    for (int k = 0; k < routing_.count; ++k) {
        v.tickCounter = c0;
        runWord(v, routing_.words[k], begin, frames, left, right, outputGain, envLevel, envStage, advanced, running);
    }
    for (int r = 0; r < 3; ++r)
        if (advanced[r]) {
            v.rows[r].envLevel = envLevel[r];
            v.rows[r].envStage = envStage[r];
        }

    if (!running) {
        v.state = kVoiceFinished;
        return;
    }
    v.state &= ~kVoiceNew;
    // From the next block on, a pending release starts at the first tick.
    if (v.isEnding()) v.releaseAtOnce = true;
}

// Everything one word needs while its loop runs.
struct WordContext {
    Engine& e;
    Voice& v;
    int row;
    uint32_t word;
    double outputGain;
    WordState w;
    ModulationTotals totals;
    EnvelopeRates rates[3];
    double level[3], stage[3];

    void tick(int j);
};

void WordContext::tick(int j) {
    const EngineModules& m = e.m_;
    RowRecord& rec = v.rows[row];
    int mask = 0;
    for (int rr = 2; rr >= 0; --rr) {
        if (!totals.envelopeNeeded[rr]) continue;
        if (!stepEnvelope(level[rr], stage[rr], rates[rr], m.sineTable)) continue;
        e.sources_[kSrcEnvRow1 + rr] = level[rr];
        mask |= totals.envelopeGroups[rr];
        if (v.isEnding() && stage[rr] < 3.0 && (v.releaseAtOnce || v.endOffset <= j)) startRelease(stage[rr]);
    }
    if (mask) refreshModulation(e.sources_, totals);

    if (word & route::kGenerator) {
        const SignalModule& s = *m.signal[row];
        if ((mask & kGroupSignal) || s.changeCount() != rec.signalSeen) {
            rec.baseIncrement = w.base;
            generatorSetup(rec, s, totals.totals, *m.timing, e.samples_[row].bits);
            w.pitchRatio = rec.pitchRatio;
            w.shape = rec.shapeValue;
            w.deriveShape();
        }
        const int mode = s.mixMode;
        const double env = level[row];
        w.amplitude = (mode == kMixNone || mode == kMixSig) ? env * env * rec.volume : rec.volume;
    }
    if (word & route::kFilter) {
        const FilterModule& f = *m.filter[row];
        if ((mask & kGroupFilter) || f.changeCount() != rec.filterSeen) {
            filterSetup(rec, f, totals.totals);
            w.b0 = rec.b0, w.b1 = rec.b1, w.b2 = rec.b2, w.a1 = rec.a1, w.a2 = rec.a2;
            w.postVolume = rec.postVolume;
        }
    }
    if (word & route::kOutput) {
        const PanModule& p = *m.pan[row];
        if ((mask & kGroupPan) || p.changeCount() != rec.panSeen) {
            panSetup(rec, p, totals.totals);
            w.leftGain = outputGain * rec.leftGain;
            w.rightGain = outputGain * rec.rightGain;
        }
    }
}

void Engine::runWord(Voice& v, uint32_t word, int begin, int frames, float* left, float* right, double outputGain,
                     double (&envLevel)[3], double (&envStage)[3], bool (&advanced)[3], bool& running) {
    const int r = route::rowOf(word);
    if (r > 2) return;
    const bool hasGen = word & route::kGenerator, hasFilter = word & route::kFilter, hasOut = word & route::kOutput;
    RowRecord& rec = v.rows[r];
    WordContext c{*this, v, r, word, outputGain, {}, {}, {}, {}, {}};
    WordState& w = c.w;

    // Envelope state of all rows as the voice holds it, published as sources.
    for (int i = 0; i < 3; ++i) {
        c.level[i] = v.rows[i].envLevel;
        c.stage[i] = v.rows[i].envStage;
        sources_[kSrcEnvRow1 + i] = c.level[i];
        c.rates[i] = EnvelopeRates::of(*m_.envelope[i]);
    }
    evaluateModulation(*m_.modulation[r], r, sources_, c.totals);
    const ModulationTotals& t = c.totals;
    if (t.timeDestinationUsed) {
        // Modulated times hold for this word of this voice.
        const EnvelopeModule& env = *m_.envelope[r];
        if (t.totals[kDstEnvAttack] != 0)
            c.rates[r].attack = env.rate(1.0, 1.0 - clamp01(env.values[0] + t.totals[kDstEnvAttack]));
        if (t.totals[kDstEnvRelease] != 0)
            c.rates[r].release = env.rate(env.sustainLevel, clamp01(env.values[2] + t.totals[kDstEnvRelease]));
    }

    // Sources other than envelopes that moved since this voice's last word reach its set-ups now.
    if (!sameBlockTotals(rec, t)) {
        memcpy(rec.blockTotals, t.blockTotals, sizeof rec.blockTotals);
        if (hasGen) generatorSetup(rec, *m_.signal[r], t.totals, *m_.timing, samples_[r].bits);
        if (hasFilter) filterSetup(rec, *m_.filter[r], t.totals);
        if (hasOut) panSetup(rec, *m_.pan[r], t.totals);
    }

    w.left = left;
    w.right = right;
    w.chain = chainBuffer_;
    w.mod = modBuffer_;
    w.sine = m_.sineTable;

    Gen gen = Gen::Off;
    if (hasGen) {
        const SignalModule& s = *m_.signal[r];
        const SampleView& sample = samples_[r];
        if (rec.rowActive != 0.0) gen = generatorVariant(s.signalType, sample.bits);
        w.phase = rec.phase;
        w.base = rec.baseIncrement;
        w.glideLeft = rec.glideLeft;
        w.glideStep = rec.glideStep;
        w.amplitude = rec.amplitude;
        w.pitchRatio = rec.pitchRatio;
        w.noiseHold = rec.noiseHold;
        w.noiseSeed = rec.noiseSeed;
        w.shape = rec.shapeValue;
        w.deriveShape();
        if (s.signalType == kSignalSample) {
            const int note = std::clamp(s.noteOfSample, 0, 127);
            const double end = std::min(sample.loopEnd, double(sample.frames));
            w.cycle = sample.data ? end : 0.0;
            w.loop = sample.loop && sample.loopStart >= 0 && sample.loopStart < end;
            w.loopStart = w.loop ? sample.loopStart : 0.0;
            w.rateFactor = (1.0 / m_.noteIncrement[note]) * (sample.sampleRate / m_.timing->sampleRate);
            w.data = sample.data;
            w.frames = sample.frames;
            w.sampleGain = sample.gain;
        } else {
            w.cycle = kCycle;
            w.loop = true;
            w.loopStart = 0.0;
            w.rateFactor = 1.0;
        }
    }
    if (hasFilter) {
        const int type = m_.filter[r]->filterType;
        w.filterOn = type >= kFilterLowPass && type <= kFilterBandPass;
        w.b0 = rec.b0, w.b1 = rec.b1, w.b2 = rec.b2, w.a1 = rec.a1, w.a2 = rec.a2;
        w.x1 = rec.x1, w.x2 = rec.x2, w.y1 = rec.y1, w.y2 = rec.y2;
        w.postVolume = rec.postVolume;
    }
    if (hasOut) {
        w.leftGain = outputGain * rec.leftGain;
        w.rightGain = outputGain * rec.rightGain;
    }

    const kernel::RunFn loop = kernel::select(gen, word, mixOf(word));
    int counter = v.tickCounter;
    if (loop) {
        loop(w, begin, frames, counter, m_.timing->tickLength,
             [](void* context, int frame) { static_cast<WordContext*>(context)->tick(frame); }, &c);
    }
    v.tickCounter = counter;

    if (hasGen) {
        rec.phase = w.phase;
        rec.baseIncrement = w.base;
        rec.glideLeft = w.glideLeft;
        rec.glideStep = w.glideStep;
        rec.amplitude = w.amplitude;
        rec.pitchRatio = w.pitchRatio;
        rec.noiseHold = w.noiseHold;
        rec.noiseSeed = w.noiseSeed;
    }
    if (hasFilter) {
        rec.x1 = w.x1, rec.x2 = w.x2, rec.y1 = w.y1, rec.y2 = w.y2;
        rec.postVolume = w.postVolume;
    }
    for (int i = 0; i < 3; ++i) {
        if (!t.envelopeNeeded[i]) continue;
        envLevel[i] = c.level[i];
        envStage[i] = c.stage[i];
        advanced[i] = true;
        if (c.stage[i] < 4.0) running = true;
    }
}

}  // namespace velmora
