#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "core/params/catalogue/row_catalogue.h"
#include "core/base/value_math.h"
#include "engine/denormals.h"
#include "engine/setups.h"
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

// Whether a word of the table reads the chain before a word writes it. Every voice runs each
// word that has loops over all its frames, so a chain that an earlier word writes holds this
// block's samples wherever a later word reads it.
bool chainReadUnfed(const RoutingTable& t) {
    for (int k = 0; k < t.count; ++k) {
        const uint32_t word = t.words[k];
        if (route::rowOf(word) > 2 || !kernel::hasLoops(word)) continue;
        if (word & route::kChainInput) return true;
        if ((word & route::kFilter) && !(word & route::kOutput)) return false;
    }
    return false;
}

// Bit for bit, as memcmp compares them, two totals at a time and without the call.
bool sameBlockTotals(const RowRecord& rec, const ModulationTotals& t) {
    typedef uint64_t Pair __attribute__((vector_size(16)));
    constexpr int kPairs = int(sizeof(RowRecord::blockTotals) / sizeof(Pair));
    static_assert(sizeof(RowRecord::blockTotals) == sizeof(ModulationTotals::blockTotals));
    static_assert(sizeof(RowRecord::blockTotals) == kPairs * sizeof(Pair));
    auto pairDiffers = [&](int i) __attribute__((always_inline)) {
        Pair a, b;
        memcpy(&a, rec.blockTotals + 2 * i, sizeof a);
        memcpy(&b, t.blockTotals + 2 * i, sizeof b);
        return a ^ b;
    };
    const Pair differ = [&]<int... I>(std::integer_sequence<int, I...>) __attribute__((always_inline)) {
        return (pairDiffers(I) | ...);
    }(std::make_integer_sequence<int, kPairs>{});
    return (differ[0] | differ[1]) == 0;
}

}  // namespace

void Engine::releaseBuffers() {
    delete[] chainBuffer_;
    delete[] modBuffer_;
    chainBuffer_ = modBuffer_ = nullptr;
    delete[] laneOutput_;
    laneOutput_ = nullptr;
}

void Engine::setBlockSize(int32_t n) {
    if (n <= 0 || n == blockSize_) return;
    if (n > capacity_) {
        releaseBuffers();
        const size_t samples = size_t(kernel::kMaxLanes) * size_t(n);
        chainBuffer_ = new (std::nothrow) double[samples];
        modBuffer_ = new (std::nothrow) double[samples];
        laneOutput_ = new (std::nothrow) float[size_t(2 * (kernel::kMaxLanes - 1) * kMaxRoutingWords) * size_t(n)];
        if (!chainBuffer_ || !modBuffer_ || !laneOutput_) {
            releaseBuffers();
            capacity_ = 0;
            blockSize_ = 0;
            return;
        }
        memset(chainBuffer_, 0, sizeof(double) * samples);
        memset(modBuffer_, 0, sizeof(double) * samples);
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
    takeTables();
    drainKeyboard();
    sources_[kSrcMouseX] = mouseX_.load(std::memory_order_relaxed);
    sources_[kSrcMouseY] = mouseY_.load(std::memory_order_relaxed);

    if (voices_.count > 0 && capacity_ >= frames && contexts_) {
        if (routingExchange_.take(routing_, routingSeen_) || !wordsPlanned_ || wordsPath_ != path_) planWords();
        for (int r = 0; r < 3; ++r) {
            samples_[r] = host_.rowSample(r);
            envelopeRates_[r] = EnvelopeRates::of(*m_.envelope[r]);
            // The count is read before the slots, so a change that comes meanwhile is read again.
            const uint32_t count = m_.modulation[r]->changeCount();
            if (!planned_ || count != modulationSeen_[r]) {
                modulationSeen_[r] = count;
                planModulation(*m_.modulation[r], r, modulationPlans_[r]);
            }
        }
        planned_ = true;
        const double outputGain = clamp01(m_.global->volume) * kOutputScale;
        // Voices render in groups as wide as the kernel path's lanes, in the order of the list.
        const int width = voicesInLanes_ ? kernel::widestLanes(path_) : 1;
        for (int i = 0; i < voices_.count; i += width)
            renderGroup(voices_.voices + i, std::min(width, voices_.count - i), frames, left, right, outputGain);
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
    Voice* v;
    int begin;
    int c0;  // the tick counter at the block's start; every word starts from it
    double* chain;  // frame j's sample at chain[j * stride], as for mod
    double* mod;
    int stride;
    // The sources as this voice sees them at the block's start, where each of its words starts:
    // its key values and the envelope state of all rows as it holds it.
    double sources[kModSources];
    double envLevel[3], envStage[3];
    bool advanced[3];
    bool running;
};

// Everything one word of one voice needs while its loop runs.
struct WordContext {
    Engine* e;
    Voice* v;
    int row;
    uint32_t word;
    double outputGain;
    WordState w{};
    // Set by beginWord before anything reads them: left as they are made.
    ModulationTotals totals;
    EnvelopeRates rates[3];
    double level[3], stage[3];
    double sources[kModSources];  // the voice's own view of the sources while the word runs
    int signalType = kSignalOff;  // the row's type when the word began: its generator's type
    Gen gen = Gen::Off;

    int tick(int j);
};

Engine::Engine(const EngineModules& modules, EngineHost& host) : m_(modules), host_(host) {
    voices_ = VoiceList{};
    contexts_ = new (std::nothrow) WordContext[kernel::kMaxLanes]{};
    if (contexts_)
        for (int i = 0; i < kernel::kMaxLanes; ++i) contexts_[i].e = this;
}

Engine::~Engine() {
    releaseBuffers();
    delete[] contexts_;
}

namespace {
int tickOf(void* context, int frame) { return static_cast<WordContext*>(context)->tick(frame); }
}  // namespace

void Engine::beginVoice(VoiceRun& run, Voice& v, int frames, int lane, int voices) {
    const int begin = v.isNew() ? std::clamp(v.startOffset, 0, frames - 1) : 0;
    if (v.isEnding() && v.endOffset >= frames) v.endOffset = frames - 1;
    run.v = &v;
    run.begin = begin;
    run.c0 = v.tickCounter;
    run.chain = chainBuffer_ + lane;
    run.mod = modBuffer_ + lane;
    run.stride = voices;
    for (int r = 0; r < 3; ++r) run.advanced[r] = false;
    run.running = false;
    memcpy(run.sources, sources_, sizeof run.sources);
    run.sources[kSrcKeyVelocity] = v.keyVelocity;
    run.sources[kSrcKeyPitch] = v.keyPitch;
    for (int i = 0; i < 3; ++i) run.sources[kSrcEnvRow1 + i] = v.rows[i].envLevel;
    // A chain input that no word of this voice fed in this block hears silence. The group's
    // first voice clears the samples of all of them (each voice reads its own from its start).
    if (lane == 0 && chainUnfed_) memset(chainBuffer_, 0, sizeof(double) * size_t(frames) * size_t(voices));
}

void Engine::endVoice(VoiceRun& run) {
    Voice& v = *run.v;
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

void Engine::planWords() {
    outputWords_ = 0;
    for (int k = 0; k < routing_.count; ++k) {
        const uint32_t word = routing_.words[k];
        WordPlan& p = wordPlans_[k];
        p = WordPlan{};
        p.loops = kernel::hasLoops(word);
        p.output = (word & route::kOutput) && route::rowOf(word) <= 2;
        if (p.output) ++outputWords_;
    }
    chainUnfed_ = chainReadUnfed(routing_);
    for (int n = 1; n <= kernel::kMaxLanes; ++n) lanesAtMost_[n] = kernel::lanesAtMost(path_, n);
    wordsPath_ = path_;
    wordsPlanned_ = true;
}

kernel::RunFn Engine::chooseLoop(int k, int lanes, Gen gen) {
    const uint32_t word = routing_.words[k];
    return kernel::select(path_, lanes, gen, word, mixOf(word));
}

inline kernel::RunFn Engine::loopOf(int k, int lanes, Gen gen) {
    const int width = lanes >= 8 ? 3 : (lanes >= 4 ? 2 : (lanes >= 2 ? 1 : 0));
    kernel::RunFn& fn = wordPlans_[k].run[int(gen)][width];
    if (!fn) fn = chooseLoop(k, lanes, gen);
    return fn;
}

void Engine::runLanes(WordState* const* w, void* const* context, int* counter, const int* begin, int n, int frames,
                      Gen gen, int k) {
    const int tickLength = m_.timing->tickLength;
    while (n > 0) {
        const int lanes = lanesAtMost_[n];
        int from = 0;
        for (int i = 0; i < lanes; ++i) from = std::max(from, begin[i]);
        kernel::RunFn alone = nullptr;  // chosen when a voice first needs it
        for (int i = 0; i < lanes; ++i)
            if (begin[i] < from) {
                if (!alone) alone = loopOf(k, 1, gen);
                alone(w + i, begin[i], from, counter + i, tickLength, tickOf, context + i);
            }
        loopOf(k, lanes, gen)(w, from, frames, counter, tickLength, tickOf, context);
        w += lanes;
        context += lanes;
        counter += lanes;
        begin += lanes;
        n -= lanes;
    }
}

// A group of voices word by word. Voices that play a word with the same loop run it side by
// side in lanes; the output buffers hear every voice's words in the order of the voices.
// When the table has a single output word that all the group's voices run together, the lanes
// add into the output in voice order at each frame; otherwise each voice after the first
// writes its output words into buffers of its own, which join the output once the group's
// words are done, voice by voice and word by word.
void Engine::renderGroup(Voice* group, int n, int frames, float* left, float* right, double outputGain) {
    VoiceRun runs[kernel::kMaxLanes];
    for (int i = 0; i < n; ++i) beginVoice(runs[i], group[i], frames, i, n);
    const int outputWords = outputWords_;
    bool ownOutput[kMaxRoutingWords] = {};
    const size_t stride = size_t(2) * size_t(capacity_);
    auto ownLeft = [&](int i, int k) { return laneOutput_ + (size_t(i - 1) * kMaxRoutingWords + size_t(k)) * stride; };

    // The voices' word contexts, made with the engine and used group after group and word after
    // word: beginWord sets everything a word's loop and ticks read.
    WordContext* c = contexts_;
    WordState* states[kernel::kMaxLanes];
    void* tickContexts[kernel::kMaxLanes];
    int begins[kernel::kMaxLanes];
    for (int i = 0; i < n; ++i) {
        c[i].v = &group[i];
        c[i].outputGain = outputGain;
        states[i] = &c[i].w;
        tickContexts[i] = &c[i];
        begins[i] = runs[i].begin;
    }

    bool wordRan = false;
    for (int k = 0; k < routing_.count; ++k) {
        const uint32_t word = routing_.words[k];
        // Voices with the same loop run together, in the order of the voices. Every word starts
        // from the tick counter the voice had at the block's start.
        bool runsWord = true, together = true;
        int counters[kernel::kMaxLanes];
        for (int i = 0; i < n; ++i) {
            c[i].row = route::rowOf(word), c[i].word = word;
            runsWord = beginWord(c[i], runs[i], left, right);
            together = together && c[i].gen == c[0].gen;
            counters[i] = runs[i].c0;
        }
        if (!runsWord) continue;
        wordRan = true;
        // A stage set that no routing word carries has no loops: its voices only end the word.
        const bool loops = wordPlans_[k].loops;
        if (n > 1 && (word & route::kOutput) && (outputWords > 1 || !together)) {
            ownOutput[k] = true;
            for (int i = 1; i < n; ++i) {
                float* l = ownLeft(i, k);
                float* r = l + capacity_;
                // Minus zero adds nothing to any number, zeros of either sign included.
                std::fill(l + runs[i].begin, l + frames, -0.0f);
                std::fill(r + runs[i].begin, r + frames, -0.0f);
                c[i].w.left = l;
                c[i].w.right = r;
            }
        }
        if (together || !loops) {
            if (loops) runLanes(states, tickContexts, counters, begins, n, frames, c[0].gen, k);
            for (int i = 0; i < n; ++i) endWord(c[i], runs[i], counters[i]);
            continue;
        }
        // Lanes take their chain and modulation samples as one vector: a run's voices are
        // consecutive ones.
        for (int i = 0, m = 1; i < n; i += m) {
            for (m = 1; i + m < n && c[i + m].gen == c[i].gen;) ++m;
            runLanes(states + i, tickContexts + i, counters + i, begins + i, m, frames, c[i].gen, k);
        }
        for (int i = 0; i < n; ++i) endWord(c[i], runs[i], counters[i]);
    }
    for (int i = 1; i < n; ++i)
        for (int k = 0; k < routing_.count; ++k) {
            if (!ownOutput[k]) continue;
            const float* l = ownLeft(i, k);
            const float* r = l + capacity_;
            for (int j = runs[i].begin; j < frames; ++j) {
                left[j] += l[j];
                right[j] += r[j];
            }
        }
    // The sources keep what the last word of the last voice left in them, as note-ons read.
    // A word changes only the entries every word sets at its start (key values, envelopes), so
    // the last word's view is the only one that outlasts the block.
    if (wordRan) memcpy(sources_, c[n - 1].sources, sizeof sources_);
    for (int i = 0; i < n; ++i) endVoice(runs[i]);
}

int WordContext::tick(int j) {
    const EngineModules& m = e->m_;
    const Voice& v = *this->v;
    RowRecord& rec = this->v->rows[row];
    int mask = 0, changed = 0;
    const bool ending = v.isEnding();
    const double* sine = m.sineTable;
    // Unrolled: three envelopes at fixed places cost less than the loop's bookkeeping.
#pragma GCC unroll 3
    for (int rr = 2; rr >= 0; --rr) {
        if (!totals.envelopeNeeded[rr]) continue;
        const double before = level[rr];
        if (!stepEnvelope(level[rr], stage[rr], rates[rr], sine)) continue;
        sources[kSrcEnvRow1 + rr] = level[rr];
        // A level that stayed (a sustain without swing) leaves every total and set-up as it was.
        if (level[rr] != before) mask |= totals.envelopeGroups[rr];
        if (ending && stage[rr] < 3.0 && (v.releaseAtOnce || v.endOffset <= j)) startRelease(stage[rr]);
    }
    if (mask) refreshModulation(sources, totals);

    if (word & route::kGenerator) {
        const SignalModule& s = *m.signal[row];
        if ((mask & kGroupSignal) || s.changeCount() != rec.signalSeen) {
            rec.baseIncrement = w.baseIncrement;
            generatorSetup(rec, s, signalType, totals.totals, *m.timing, e->samples_[row].bits);
            w.pitchRatio = rec.pitchRatio;
            w.shape = rec.shapeValue;
            w.deriveShapeFor(signalType);
            changed |= kernel::kNewGenerator;
        }
        const int mode = s.mixMode;
        const double env = level[row];
        w.amplitude = (mode == kMixNone || mode == kMixSig) ? env * env * rec.volume : rec.volume;
    }
    if (word & route::kFilter) {
        const FilterModule& f = *m.filter[row];
        if ((mask & kGroupFilter) || f.changeCount() != rec.filterSeen) {
            // New coefficients are left to the loop, which computes them for the voices
            // ticking together all at once.
            if (filterInputs(rec, f, totals.totals, w.filterInputs)) {
                w.filterRecord = &rec.coefficients();
                w.postVolume = rec.postVolume;
                changed |= kernel::kNewFilterInputs;
            } else {
                w.coefficients() = rec.coefficients();
            }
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
    Voice& v = *c.v;
    if (r > 2) {
        v.tickCounter = run.c0;
        return false;
    }
    const uint32_t word = c.word;
    const bool hasGen = word & route::kGenerator, hasFilter = word & route::kFilter, hasOut = word & route::kOutput;
    RowRecord& rec = v.rows[r];
    WordState& w = c.w;

    memcpy(c.sources, run.sources, sizeof c.sources);
    for (int i = 0; i < 3; ++i) {
        c.level[i] = v.rows[i].envLevel;
        c.stage[i] = v.rows[i].envStage;
    }
    applyModulation(modulationPlans_[r], c.sources, c.totals);
    const ModulationTotals& t = c.totals;
    // This row's word computes its modulated times again; every word steps each envelope at
    // the rates its own row last computed (ticks step only the envelopes the word needs).
    holdModulatedRates(rec, *m_.envelope[r], t);
    for (int i = 0; i < 3; ++i)
        if (t.envelopeNeeded[i]) c.rates[i] = ratesFor(v.rows[i], envelopeRates_[i]);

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
    w.stride = run.stride;
    w.sine = m_.sineTable;

    c.gen = Gen::Off;
    if (hasGen) {
        const SignalModule& s = *m_.signal[r];
        const SampleView& sample = samples_[r];
        // A generator switched since the voice's last set-up starts with a shape made for it.
        if (!shapeIsFor(rec, c.signalType, sample.bits))
            generatorSetup(rec, s, c.signalType, t.totals, *m_.timing, sample.bits);
        if (rec.rowActive != 0.0) c.gen = generatorVariant(c.signalType, sample.bits);
        w.generator() = rec.generator();
        w.shape = rec.shapeValue;
        w.deriveShape();
        if (c.signalType == kSignalSample) {
            const int note = std::clamp(s.noteOfSample.load(), 0, 127);
            const double end = std::min(sample.loopEnd, double(sample.frames));
            w.cycle = sample.data ? end : 0.0;
            w.loop = sample.loop && sample.loopStart >= 0 && sample.loopStart < end;
            w.loopStart = w.loop ? sample.loopStart : 0.0;
            w.rateFactor = (1.0 / notes_.increment[note]) * (sample.sampleRate / m_.timing->sampleRate);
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
        w.coefficients() = rec.coefficients();
        w.filterState() = rec.filterState();
        // The coefficients may have moved since the word's last run.
        if (w.filterOn) kernel::guardFilterState(w, m_.timing->tickLength + 1);
    }
    if (hasOut) {
        w.leftGain = c.outputGain * rec.leftGain;
        w.rightGain = c.outputGain * rec.rightGain;
    }

    return true;
}

void Engine::endWord(WordContext& c, VoiceRun& run, int counter) {
    Voice& v = *c.v;
    const WordState& w = c.w;
    RowRecord& rec = v.rows[c.row];
    v.tickCounter = counter;
    if (c.word & route::kGenerator) {
        rec.generator() = w.generator();
    }
    if (c.word & route::kFilter) {
        rec.filterState() = w.filterState();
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
}

}  // namespace velmora
