/*
 * Renders a plug-in instance through the calls a VST host makes. The run is cut into blocks; each
 * block's events become one VST event list, delivered before the process call that fills the same
 * stretch of output. One cursor runs through the events across all blocks, so they must be sorted
 * by frame.
 */
#include "tests/support/render_helpers.h"

#include <algorithm>

namespace velmora::test {

Stereo render(SynthEffect& synth, const std::vector<MidiAt>& events, int64_t frames, int block, bool replacing) {
    Stereo out;
    out.left.assign(size_t(frames), 0.0f);
    out.right.assign(size_t(frames), 0.0f);
    size_t next = 0;
    std::vector<vst::VstMidiEvent> midi;
    for (int64_t pos = 0; pos < frames; pos += block) {
        // The last block takes what remains: 600 frames in blocks of 256 give 256, 256 and 88.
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
            // These pointers lead into midi, so they are taken only once it is complete: another
            // push_back could move its events.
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

}  // namespace velmora::test
