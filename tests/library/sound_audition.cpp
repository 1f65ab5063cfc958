/*
 * Plays one program through the plug-in in five scenarios and reduces each to a peak level, a
 * third-octave spectrum, a spectral centroid and a loudness contour. audition loads the program
 * once and runs the scenarios on the same plug-in instance, so each must leave it silent with its
 * controllers back at zero. play renders and collects the audio, and measure turns it into a Take.
 * The distance functions then compare takes in dB, using shapes relative to each take's own
 * loudest part, so overall level does not count except in changeDb.
 */
#include "tests/library/sound_audition.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "core/params/programs/program_chunk.h"
#include "host/audio_block.h"
#include "host/plugin.h"

namespace velmora::test {

namespace {

constexpr double kRate = 44100;
constexpr int kBlock = 512;
constexpr int kHoldFrames = 66150;      // 1.5 s held
constexpr int kMaxTailFrames = 176400;  // at most 4 s of release
constexpr int kFft = 4096;

// In-place radix-2 transform without scaling; the size must be a power of two. Samples are first
// put in bit-reversed order, then combined in blocks of 2, 4, 8 and so on.
void fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // Adds one to j from the top bit down, which keeps j the bit reversal of i. For n = 8, i =
        // 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped
        // back.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                // Both halves are read before either is written, since the results replace them.
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

// Lower edge of a third-octave band centred on 50 * 2^(band/3) Hz; the next band's lower edge is
// its upper one. Band 0 runs from about 44.5 to 56.1 Hz.
double bandEdge(int band) { return 50.0 * std::pow(2.0, (band - 0.5) / 3.0); }

// The peak is passed in because averaging to mono can hide it: opposite channels at full level
// cancel to zero.
Take measure(const std::vector<float>& mono, double peak) {
    Take take;
    // A peak of 0.5 gives about -6 dB; silence gets -200 instead of minus infinity.
    take.peakDb = peak > 0 ? 20 * std::log10(peak) : -200;
    // Averaged power spectrum of the held part (Hann windows, half overlap).
    std::vector<double> power(kFft / 2, 0.0);
    const std::size_t held = std::min<std::size_t>(mono.size(), kHoldFrames);
    // 31 windows fit in the held part. The last ends at frame 65536, before play sends the
    // note-offs at 66048, so the release stays out of the spectrum.
    for (std::size_t start = 0; start + kFft <= held; start += kFft / 2) {
        std::vector<std::complex<double>> x(kFft);
        for (int i = 0; i < kFft; ++i)
            x[std::size_t(i)] = mono[start + std::size_t(i)] * (0.5 - 0.5 * std::cos(2 * M_PI * i / kFft));
        fft(x);
        for (int k = 0; k < kFft / 2; ++k) power[std::size_t(k)] += std::norm(x[std::size_t(k)]);
    }
    double sum = 0, weighted = 0;
    // Bin 0 is skipped so that a constant offset does not pull the centroid down. Bins are about
    // 10.8 Hz apart, so the lowest bands rest on a single bin.
    for (int k = 1; k < kFft / 2; ++k) {
        const double hz = k * kRate / kFft;
        sum += power[std::size_t(k)];
        weighted += hz * power[std::size_t(k)];
        for (int b = 0; b < kBands; ++b)
            if (hz >= bandEdge(b) && hz < bandEdge(b + 1)) take.bands[std::size_t(b)] += power[std::size_t(k)];
    }
    take.centroidHz = sum > 0 ? weighted / sum : 0;
    // The small addend keeps the logarithm finite; an empty band reads -120 dB.
    for (double& band : take.bands) band = 10 * std::log10(band + 1e-12);
    // 2205 frames are 50 ms. Unlike the spectrum, the contour covers the release too, and an
    // incomplete last step is dropped.
    for (std::size_t start = 0; start + 2205 <= mono.size(); start += 2205) {
        double energy = 0;
        for (std::size_t i = start; i < start + 2205; ++i) energy += double(mono[i]) * mono[i];
        take.contour.push_back(10 * std::log10(energy / 2205 + 1e-14));
    }
    return take;
}

// One scenario: `before` at the first frame, then the notes, held, released, and rendered until
// silence so that the next scenario starts with no voice.
struct Scenario {
    // Queued ahead of the notes in the same block, so a controller is already set when they start.
    std::vector<vsthost::MidiMessage> before;
    std::vector<int> notes;
    int velocity = 127;
    // Undoes what `before` changed, because the next scenario uses the same plug-in.
    std::vector<vsthost::MidiMessage> after;  // at the end
};

Take play(vsthost::Plugin& plugin, const Scenario& scenario) {
    vsthost::AudioBlock block(plugin.numInputs(), plugin.numOutputs(), kBlock);
    std::vector<float> mono;
    double peak = 0;
    int quietBlocks = 0;
    for (int frame = 0; frame < kHoldFrames + kMaxTailFrames; frame += kBlock) {
        std::vector<vsthost::MidiMessage> events;
        if (frame == 0) {
            events = scenario.before;
            for (int note : scenario.notes) events.push_back(vsthost::MidiMessage::noteOn(0, note, scenario.velocity));
        }
        // Events go out at block starts, so the release falls on the last block boundary within
        // the hold: 66150 / 512 is 129, and 129 * 512 = 66048.
        if (frame == kHoldFrames / kBlock * kBlock)
            for (int note : scenario.notes) events.push_back(vsthost::MidiMessage::noteOff(0, note));
        plugin.sendMidi(events);
        plugin.processReplacing(block, kBlock);
        // Moves the host's clock on by what was rendered, keeping its time in step with the audio.
        plugin.host().advanceTime(kBlock);
        double blockPeak = 0;
        for (int i = 0; i < kBlock; ++i) {
            const float l = block.output(0)[i], r = block.output(1)[i];
            mono.push_back(0.5f * (l + r));
            blockPeak = std::max({blockPeak, double(std::fabs(l)), double(std::fabs(r))});
        }
        peak = std::max(peak, blockPeak);
        quietBlocks = blockPeak < 1e-5 ? quietBlocks + 1 : 0;
        // Nine blocks in a row below 1e-5 (-100 dB), about 0.1 s, count as silence. Quiet blocks
        // are counted during the hold as well, so a sound that has already died away ends at frame
        // 66560, the first block past the hold.
        if (frame > kHoldFrames && quietBlocks > 8) break;
    }
    // The reset needs a processed block of its own; its audio is left out of the measures.
    if (!scenario.after.empty()) {
        plugin.sendMidi(scenario.after);
        plugin.processReplacing(block, kBlock);
        plugin.host().advanceTime(kBlock);
    }
    return measure(mono, peak);
}

}  // namespace

int auditionNote(const std::string& category) { return category == "Bass" ? 36 : 60; }

bool audition(const std::string& pluginPath, const ProgramRecord& record, int note, Audition& result,
              std::string& error) {
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        error = plugin.error();
        return false;
    }
    plugin.start(kRate, kBlock);
    // The program arrives as a host's preset does: a program chunk into the current program.
    static ProgramRecord bank[kNumPrograms];
    // The record goes into slot 0 and its values into `live`, so the stored and the live values
    // passed to writeChunk agree. Both arrays are static and reused, so calls must not overlap.
    bank[0] = record;
    static float live[kProgramValues];
    std::copy(std::begin(record.values), std::end(record.values), live);
    std::vector<unsigned char> chunk(chunkSize(ChunkKind::Program));
    writeChunk(chunk.data(), ChunkKind::Program, bank, 0, live);
    if (!plugin.setChunk(chunk, true)) {
        error = "the plug-in refused the program chunk";
        return false;
    }
    using vsthost::MidiMessage;
    const MidiMessage wheelOff = MidiMessage::controlChange(0, 1, 0);
    const MidiMessage pressureOff{0, 0xD0, 0, 0};
    // The plain note comes first, as the reference the other takes are compared with. The chord is
    // a major triad, 60, 64, 67 for note 60; the soft take changes only velocity, and the last two
    // only one controller.
    result.note = play(plugin, {{}, {note}, 127, {}});
    result.chord = play(plugin, {{}, {note, note + 4, note + 7}, 127, {}});
    result.soft = play(plugin, {{}, {note}, 20, {}});
    result.modWheel = play(plugin, {{MidiMessage::controlChange(0, 1, 127)}, {note}, 127, {wheelOff}});
    result.aftertouch = play(plugin, {{MidiMessage{0, 0xD0, 127, 0}}, {note}, 127, {pressureOff}});
    return true;
}

std::array<double, kBands> spectrumShape(const Take& take) {
    std::array<double, kBands> shape = take.bands;
    const double top = *std::max_element(shape.begin(), shape.end());
    // With the loudest band at -20 dB, one at -30 becomes -10 and one at -120 becomes -60. The
    // floor keeps near-silent bands from dominating a distance.
    for (double& band : shape) band = std::max(band - top, -60.0);
    return shape;
}

double spectrumDistance(const Take& a, const Take& b) {
    const auto x = spectrumShape(a), y = spectrumShape(b);
    double sum = 0;
    for (int i = 0; i < kBands; ++i) sum += (x[std::size_t(i)] - y[std::size_t(i)]) * (x[std::size_t(i)] - y[std::size_t(i)]);
    // Root mean square over the bands: 6 dB apart in a quarter of them and equal elsewhere gives 3
    // dB.
    return std::sqrt(sum / kBands);
}

double contourDistance(const Take& a, const Take& b) {
    const std::size_t n = std::max(a.contour.size(), b.contour.size());
    if (n == 0) return 0;
    const double topA = a.contour.empty() ? 0 : *std::max_element(a.contour.begin(), a.contour.end());
    const double topB = b.contour.empty() ? 0 : *std::max_element(b.contour.begin(), b.contour.end());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Steps past the end of the shorter take count as -60, so a longer audible release adds
        // distance. Two empty contours have already returned 0.
        const double x = i < a.contour.size() ? std::max(a.contour[i] - topA, -60.0) : -60.0;
        const double y = i < b.contour.size() ? std::max(b.contour[i] - topB, -60.0) : -60.0;
        sum += (x - y) * (x - y);
    }
    return std::sqrt(sum / double(n));
}

double changeDb(const Take& from, const Take& to) {
    // Louder and quieter count alike, and a change of tone at equal peak still registers through
    // the spectrum.
    return std::max(std::fabs(to.peakDb - from.peakDb), spectrumDistance(from, to));
}

}  // namespace velmora::test
