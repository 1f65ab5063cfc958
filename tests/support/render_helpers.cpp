#include "tests/support/render_helpers.h"

#include <algorithm>
#include <cmath>

namespace velmora::test {

Stereo render(SynthEffect& synth, const std::vector<MidiAt>& events, int64_t frames, int block, bool replacing) {
    Stereo out;
    out.left.assign(size_t(frames), 0.0f);
    out.right.assign(size_t(frames), 0.0f);
    size_t next = 0;
    std::vector<vst::VstMidiEvent> midi;
    for (int64_t pos = 0; pos < frames; pos += block) {
        const int n = int(std::min<int64_t>(block, frames - pos));
        midi.clear();
        while (next < events.size() && events[next].frame < pos + n) {
            vst::VstMidiEvent e{};
            e.type = vst::kVstMidiType;
            e.byteSize = 24;
            e.deltaFrames = int32_t(events[next].frame - pos);
            e.midiData[0] = char(events[next].status);
            e.midiData[1] = char(events[next].d1);
            e.midiData[2] = char(events[next].d2);
            midi.push_back(e);
            ++next;
        }
        if (!midi.empty()) {
            // The list is a count, a reserved word, then as many pointers as there are events.
            std::vector<unsigned char> storage(sizeof(vst::VstEvents) + midi.size() * sizeof(void*));
            auto* list = reinterpret_cast<vst::VstEvents*>(storage.data());
            list->numEvents = int32_t(midi.size());
            list->reserved = 0;
            for (size_t i = 0; i < midi.size(); ++i) list->events[i] = reinterpret_cast<vst::VstEvent*>(&midi[i]);
            synth.processEvents(list);
        }
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        if (replacing)
            synth.processReplacing(nullptr, outs, n);
        else
            synth.process(nullptr, outs, n);
    }
    return out;
}

MidiAt noteOn(int64_t frame, int note, int velocity) { return {frame, 0x90, uint8_t(note), uint8_t(velocity)}; }
MidiAt noteOff(int64_t frame, int note) { return {frame, 0x80, uint8_t(note), 0}; }
MidiAt controller(int64_t frame, int cc, int value) { return {frame, 0xB0, uint8_t(cc), uint8_t(value)}; }

double peak(const std::vector<float>& x, size_t from, size_t to) {
    to = std::min(to, x.size());
    double p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, double(std::fabs(x[i])));
    return p;
}

double rms(const std::vector<float>& x, size_t from, size_t to) {
    to = std::min(to, x.size());
    if (to <= from) return 0;
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return std::sqrt(s / double(to - from));
}

int64_t firstAbove(const std::vector<float>& x, double threshold) {
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > threshold) return int64_t(i);
    return -1;
}

double zeroCrossingHz(const std::vector<float>& x, double sampleRate, size_t from, size_t to) {
    to = std::min(to, x.size());
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0;
    return (count - 1) * sampleRate / (last - first);
}

}  // namespace velmora::test
