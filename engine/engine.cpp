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
#include "performance/held_rates.h"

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

Engine::~Engine() { releaseBuffers(); }

void Engine::releaseBuffers() {
    for (int lane = 0; lane < 2; ++lane) {
        delete[] chainBuffer_[lane];
        delete[] modBuffer_[lane];
        chainBuffer_[lane] = modBuffer_[lane] = nullptr;
    }
    delete[] pairOutput_;
    pairOutput_ = nullptr;
}

void Engine::setBlockSize(int32_t n) {
    if (n <= 0 || n == blockSize_) return;
    if (n > capacity_) {
        releaseBuffers();
        bool ok = true;
        for (int lane = 0; lane < 2; ++lane) {
            chainBuffer_[lane] = new (std::nothrow) double[size_t(n)];
            modBuffer_[lane] = new (std::nothrow) double[size_t(n)];
            ok = ok && chainBuffer_[lane] && modBuffer_[lane];
        }
        pairOutput_ = new (std::nothrow) float[size_t(2 * kMaxRoutingWords) * size_t(n)];
        if (!ok || !pairOutput_) {
            releaseBuffers();
            capacity_ = 0;
            blockSize_ = 0;
            return;
        }
        for (int lane = 0; lane < 2; ++lane) {
            memset(chainBuffer_[lane], 0, sizeof(double) * size_t(n));
            memset(modBuffer_[lane], 0, sizeof(double) * size_t(n));
        }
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
    // Hosts that call processEvents only when they have events still tell the tempo here.
    if (!tempoReadForBlock_) updateTempo();
    tempoReadForBlock_ = false;
    drainKeyboard();
    sources_[kSrcMouseX] = mouseX_.load(std::memory_order_relaxed);
    sources_[kSrcMouseY] = mouseY_.load(std::memory_order_relaxed);

    if (voices_.count > 0 && capacity_ >= frames) {
        routingExchange_.take(routing_);
        for (int r = 0; r < 3; ++r) samples_[r] = host_.rowSample(r);
        const double outputGain = clamp01(m_.global->volume) * kOutputScale;
        // Voices render two at a time; the last one of an odd count alone.
        int i = 0;
        for (; pairVoices_ && i + 1 < voices_.count; i += 2)
            renderPair(voices_.voices[i], voices_.voices[i + 1], frames, left, right, outputGain);
        for (; i < voices_.count; ++i) renderVoice(voices_.voices[i], frames, left, right, outputGain);
        host_.rowSamplesDone();
        lastIncrement_ = voices_.voices[voices_.count - 1].rows[0].baseIncrement;
        haveLastIncrement_ = true;
        voices_.removeFinished();
    }
    host_.mixPreview(left, right, frames);
}

// One voice's pass through a block: where its words start, the buffers its words pass their
// signals through, and the envelope state its words leave.
struct VoiceRun {
    Voice& v;
    int begin;
    int c0;  // the tick counter at the block's start; every word starts from it
    double* chain;
    double* mod;
    double envLevel[3], envStage[3];
    bool advanced[3];
    bool running;
};

// Everything one word of one voice needs while its loop runs.
struct WordContext {
    Engine& e;
    Voice& v;
    int row;
    uint32_t word;
    double outputGain;
    WordState w{};
    ModulationTotals totals{};
    EnvelopeRates rates[3]{};
    double level[3]{}, stage[3]{};
    double sources[kModSources]{};  // the voice's own view of the sources while the word runs
    int signalType = kSignalOff;  // the row's type when the word began: its generator's type
    Gen gen = Gen::Off;
    kernel::Loops loops{};
    int counter = 0;

    int tick(int j);
};

namespace {
int tickOf(void* context, int frame) { return static_cast<WordContext*>(context)->tick(frame); }
}  // namespace

VoiceRun Engine::beginVoice(Voice& v, int frames, int lane) {
    const int begin = v.isNew() ? std::clamp(v.startOffset, 0, frames - 1) : 0;
    if (v.isEnding() && v.endOffset >= frames) v.endOffset = frames - 1;
    VoiceRun run{v, begin, v.tickCounter, chainBuffer_[lane], modBuffer_[lane], {}, {}, {false, false, false}, false};
    // A chain input that no word of this voice fed in this block hears silence.
    for (int k = 0; k < routing_.count; ++k)
        if (routing_.words[k] & route::kChainInput) {
            memset(run.chain + begin, 0, sizeof(double) * size_t(frames - begin));
            break;
        }
    return run;
}

void Engine::endVoice(VoiceRun& run) {
    Voice& v = run.v;
    for (int r = 0; r < 3; ++r)
        if (run.advanced[r]) {
            v.rows[r].envLevel = run.envLevel[r];
            v.rows[r].envStage = run.envStage[r];
        }
    if (!run.running) {
        v.state = kVoiceFinished;
        return;
    }
    v.state &= ~kVoiceNew;
    // From the next block on, a pending release starts at the first tick.
    if (v.isEnding()) v.releaseAtOnce = true;
}

void Engine::renderVoice(Voice& v, int frames, float* left, float* right, double outputGain) {
    VoiceRun run = beginVoice(v, frames, 0);
    for (int k = 0; k < routing_.count; ++k) {
        WordContext c{*this, v, route::rowOf(routing_.words[k]), routing_.words[k], outputGain};
        if (!beginWord(c, run, left, right)) continue;
        if (c.loops.single)
            c.loops.single(c.w, run.begin, frames, c.counter, m_.timing->tickLength, tickOf, &c);
        endWord(c, run);
    }
    endVoice(run);
}

// Two voices word by word. Where both play a word with the same loop, it runs for both side by
// side from the later start on; otherwise each runs it alone. The output buffers hear every
// voice's words in the order of the voices: with a single output word the second voice adds
// after the first at each frame; with more, the second voice's output words go to buffers of
// their own that join the output, word by word, once the first voice has finished.
void Engine::renderPair(Voice& va, Voice& vb, int frames, float* left, float* right, double outputGain) {
    VoiceRun runA = beginVoice(va, frames, 0), runB = beginVoice(vb, frames, 1);
    int outputWords = 0;
    for (int k = 0; k < routing_.count; ++k)
        if ((routing_.words[k] & route::kOutput) && route::rowOf(routing_.words[k]) <= 2) ++outputWords;
    const bool ownOutputs = outputWords > 1;
    const int tickLength = m_.timing->tickLength;

    for (int k = 0; k < routing_.count; ++k) {
        const uint32_t word = routing_.words[k];
        float* leftB = left;
        float* rightB = right;
        if (ownOutputs && (word & route::kOutput)) {
            leftB = pairOutput_ + size_t(2 * k) * size_t(capacity_);
            rightB = leftB + capacity_;
            // Minus zero adds nothing to any number, zeros of either sign included.
            std::fill(leftB + runB.begin, leftB + frames, -0.0f);
            std::fill(rightB + runB.begin, rightB + frames, -0.0f);
        }
        WordContext a{*this, va, route::rowOf(word), word, outputGain};
        WordContext b{*this, vb, route::rowOf(word), word, outputGain};
        const bool runs = beginWord(a, runA, left, right);
        beginWord(b, runB, leftB, rightB);
        if (!runs) continue;
        if (a.loops.pair && a.gen == b.gen) {
            // The voice that starts earlier plays alone up to the other's start.
            const int from = std::max(runA.begin, runB.begin);
            if (runA.begin < from) a.loops.single(a.w, runA.begin, from, a.counter, tickLength, tickOf, &a);
            if (runB.begin < from) b.loops.single(b.w, runB.begin, from, b.counter, tickLength, tickOf, &b);
            a.loops.pair(a.w, b.w, from, frames, a.counter, b.counter, tickLength, tickOf, &a, &b);
        } else {
            if (a.loops.single) a.loops.single(a.w, runA.begin, frames, a.counter, tickLength, tickOf, &a);
            if (b.loops.single) b.loops.single(b.w, runB.begin, frames, b.counter, tickLength, tickOf, &b);
        }
        endWord(a, runA);
        endWord(b, runB);
    }
    if (ownOutputs)
        for (int k = 0; k < routing_.count; ++k) {
            if (!(routing_.words[k] & route::kOutput) || route::rowOf(routing_.words[k]) > 2) continue;
            const float* leftB = pairOutput_ + size_t(2 * k) * size_t(capacity_);
            const float* rightB = leftB + capacity_;
            for (int j = runB.begin; j < frames; ++j) {
                left[j] += leftB[j];
                right[j] += rightB[j];
            }
        }
    endVoice(runA);
    endVoice(runB);
}

int WordContext::tick(int j) {
    const EngineModules& m = e.m_;
    RowRecord& rec = v.rows[row];
    int mask = 0, changed = 0;
    for (int rr = 2; rr >= 0; --rr) {
        if (!totals.envelopeNeeded[rr]) continue;
        const double before = level[rr];
        if (!stepEnvelope(level[rr], stage[rr], rates[rr], m.sineTable)) continue;
        sources[kSrcEnvRow1 + rr] = level[rr];
        // A level that stayed (a sustain without swing) leaves every total and set-up as it was.
        if (level[rr] != before) mask |= totals.envelopeGroups[rr];
        if (v.isEnding() && stage[rr] < 3.0 && (v.releaseAtOnce || v.endOffset <= j)) startRelease(stage[rr]);
    }
    if (mask) refreshModulation(sources, totals);

    if (word & route::kGenerator) {
        const SignalModule& s = *m.signal[row];
        if ((mask & kGroupSignal) || s.changeCount() != rec.signalSeen) {
            rec.baseIncrement = w.base;
            generatorSetup(rec, s, signalType, totals.totals, *m.timing, e.samples_[row].bits);
            w.pitchRatio = rec.pitchRatio;
            w.shape = rec.shapeValue;
            w.deriveShape();
            changed |= kernel::kNewGenerator;
        }
        const int mode = s.mixMode;
        const double env = level[row];
        w.amplitude = (mode == kMixNone || mode == kMixSig) ? env * env * rec.volume : rec.volume;
    }
    if (word & route::kFilter) {
        const FilterModule& f = *m.filter[row];
        if ((mask & kGroupFilter) || f.changeCount() != rec.filterSeen) {
            filterSetup(rec, f, totals.totals, m.sineTable);
            w.b0 = rec.b0, w.b1 = rec.b1, w.b2 = rec.b2, w.a1 = rec.a1, w.a2 = rec.a2;
            w.bound = rec.bound;
            w.postVolume = rec.postVolume;
            changed |= kernel::kNewFilter;
        }
    }
    if (word & route::kOutput) {
        const PanModule& p = *m.pan[row];
        if ((mask & kGroupPan) || p.changeCount() != rec.panSeen) {
            panSetup(rec, p, totals.totals);
            w.leftGain = outputGain * rec.leftGain;
            w.rightGain = outputGain * rec.rightGain;
            changed |= kernel::kNewPan;
        }
    }
    return changed;
}

bool Engine::beginWord(WordContext& c, VoiceRun& run, float* left, float* right) {
    const int r = c.row;
    Voice& v = c.v;
    if (r > 2) {
        v.tickCounter = run.c0;
        return false;
    }
    const uint32_t word = c.word;
    const bool hasGen = word & route::kGenerator, hasFilter = word & route::kFilter, hasOut = word & route::kOutput;
    RowRecord& rec = v.rows[r];
    WordState& w = c.w;

    // The sources as this voice sees them: its key values and the envelope state of all rows
    // as it holds it.
    memcpy(c.sources, sources_, sizeof c.sources);
    c.sources[kSrcKeyVelocity] = v.keyVelocity;
    c.sources[kSrcKeyPitch] = v.keyPitch;
    for (int i = 0; i < 3; ++i) {
        c.level[i] = v.rows[i].envLevel;
        c.stage[i] = v.rows[i].envStage;
        c.sources[kSrcEnvRow1 + i] = c.level[i];
    }
    evaluateModulation(*m_.modulation[r], r, c.sources, c.totals);
    const ModulationTotals& t = c.totals;
    // This row's word computes its modulated times again; every word steps each envelope at
    // the rates its own row last computed.
    holdModulatedRates(rec, *m_.envelope[r], t);
    for (int i = 0; i < 3; ++i) c.rates[i] = ratesFor(v.rows[i], *m_.envelope[i]);

    if (hasGen) c.signalType = m_.signal[r]->signalType;
    // Sources other than envelopes that moved since this voice's last word reach its set-ups now.
    if (!sameBlockTotals(rec, t)) {
        memcpy(rec.blockTotals, t.blockTotals, sizeof rec.blockTotals);
        if (hasGen) generatorSetup(rec, *m_.signal[r], c.signalType, t.totals, *m_.timing, samples_[r].bits);
        if (hasFilter) filterSetup(rec, *m_.filter[r], t.totals, m_.sineTable);
        if (hasOut) panSetup(rec, *m_.pan[r], t.totals);
    }

    w.left = left;
    w.right = right;
    w.chain = run.chain;
    w.mod = run.mod;
    w.sine = m_.sineTable;

    c.gen = Gen::Off;
    if (hasGen) {
        const SignalModule& s = *m_.signal[r];
        const SampleView& sample = samples_[r];
        // A generator switched since the voice's last set-up starts with a shape made for it.
        if (!shapeIsFor(rec, c.signalType, sample.bits))
            generatorSetup(rec, s, c.signalType, t.totals, *m_.timing, sample.bits);
        if (rec.rowActive != 0.0) c.gen = generatorVariant(c.signalType, sample.bits);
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
        if (c.signalType == kSignalSample) {
            const int note = std::clamp(s.noteOfSample.load(), 0, 127);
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
        w.inputPeak = rec.inputPeak;
        w.bound = rec.bound;
        w.postVolume = rec.postVolume;
        // The coefficients may have moved since the word's last run.
        if (w.filterOn) kernel::guardFilterState(w, -1.0);
    }
    if (hasOut) {
        w.leftGain = c.outputGain * rec.leftGain;
        w.rightGain = c.outputGain * rec.rightGain;
    }

    c.loops = kernel::select(c.gen, word, mixOf(word));
    c.counter = run.c0;
    return true;
}

void Engine::endWord(WordContext& c, VoiceRun& run) {
    Voice& v = c.v;
    const WordState& w = c.w;
    RowRecord& rec = v.rows[c.row];
    v.tickCounter = c.counter;
    if (c.word & route::kGenerator) {
        rec.phase = w.phase;
        rec.baseIncrement = w.base;
        rec.glideLeft = w.glideLeft;
        rec.glideStep = w.glideStep;
        rec.amplitude = w.amplitude;
        rec.pitchRatio = w.pitchRatio;
        rec.noiseHold = w.noiseHold;
        rec.noiseSeed = w.noiseSeed;
    }
    if (c.word & route::kFilter) {
        rec.x1 = w.x1, rec.x2 = w.x2, rec.y1 = w.y1, rec.y2 = w.y2;
        rec.inputPeak = w.inputPeak;
        rec.postVolume = w.postVolume;
    }
    const ModulationTotals& t = c.totals;
    for (int i = 0; i < 3; ++i) {
        if (!t.envelopeNeeded[i]) continue;
        run.envLevel[i] = c.level[i];
        run.envStage[i] = c.stage[i];
        run.advanced[i] = true;
        if (c.stage[i] < 4.0) run.running = true;
    }
    // The sources keep what the last word of the last voice left in them, as note-ons read.
    memcpy(sources_, c.sources, sizeof sources_);
}

}  // namespace velmora
