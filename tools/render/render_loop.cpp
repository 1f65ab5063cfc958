/*
 * Walks one frame position forward from zero and, at each step, chooses the longest block in which
 * program, tempo and meter stay constant. Three indices into the schedule advance with it and
 * never go back, so the schedule's lists must be in frame order. A pass applies due program
 * changes, sets the transport, sends the block's MIDI, then processes audio. The result goes to
 * the tail gate, whose count of held silence decides when the tail may stop.
 */
#include "tools/render/render_loop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/render/tail_gate.h"
#include "tools/render/transport.h"

namespace velmora::render {

namespace {

void interleave(const vsthost::AudioBlock& block, int frames, std::vector<float>& out) {
    const int channels = block.numOutputs();
    out.resize(std::size_t(frames) * std::size_t(channels));
    for (int c = 0; c < channels; ++c) {
        std::span<const float> channel = block.output(c);
        for (int i = 0; i < frames; ++i) out[std::size_t(i) * channels + c] = channel[i];
    }
}

}  // namespace

RenderOutcome renderSong(vsthost::Plugin& plugin, const midi::Song& song, const Schedule& schedule,
                         const RenderSettings& settings, FrameSink& sink, const RenderHooks& hooks) {
    const int64_t end = schedule.endFrame;
    const int64_t tailFrames = std::llround(settings.maxTailSeconds * settings.sampleRate);
    const int64_t tailLimit = end + tailFrames;
    // At least one frame: with zero, the test on held frames would succeed at once and no tail
    // would ever be rendered.
    const int64_t silenceFrames = std::max<int64_t>(1, std::llround(settings.silenceSeconds * settings.sampleRate));

    vsthost::AudioBlock block(plugin.numInputs(), plugin.numOutputs(), settings.blockSize);
    std::vector<vsthost::MidiMessage> messages;
    std::vector<float> interleaved;
    TailGate gate(sink, settings.silenceLevel);
    const Transport transport(song, settings.sampleRate);
    std::size_t nextMessage = 0, nextProgram = 0, nextTempo = 0;
    RenderOutcome outcome;

    for (int64_t pos = 0;;) {
        if (hooks.interrupted && hooks.interrupted()) throw Interrupted();
        if (pos >= end) {
            if (pos >= tailLimit) {
                // Cut only if the very last frame was audible; a silence still shorter than the
                // required length counts as a natural end.
                outcome.tailCut = tailFrames > 0 && gate.heldFrames() == 0;
                break;
            }
            // Silence still held in the gate is dropped here, never written.
            if (gate.heldFrames() >= silenceFrames) break;
        }
        for (; nextProgram < schedule.programs.size() && schedule.programs[nextProgram].frame <= pos; ++nextProgram)
            if (hooks.changeProgram) hooks.changeProgram(schedule.programs[nextProgram].program);
        while (nextTempo < schedule.tempoChanges.size() && schedule.tempoChanges[nextTempo] <= pos) ++nextTempo;

        // The block runs to its full size unless the song's end, a tempo or meter change or
        // a program change comes first; each of those starts a new block.
        int64_t stop = pos + settings.blockSize;
        // No block crosses the song's end, so each goes whole to either pass or offer. Due changes
        // were skipped above, so those left lie after pos and the block has at least one frame.
        // With pos 1024, block size 512 and a tempo change at 1300, it has 276 frames.
        stop = std::min(stop, pos < end ? end : tailLimit);
        if (nextTempo < schedule.tempoChanges.size()) stop = std::min(stop, schedule.tempoChanges[nextTempo]);
        if (nextProgram < schedule.programs.size()) stop = std::min(stop, schedule.programs[nextProgram].frame);
        const int frames = int(stop - pos);

        plugin.host().setTimeInfo(transport.at(pos, pos == 0));
        messages.clear();
        // Offsets run from 0 to frames - 1. Messages on the end frame itself, such as the final
        // note-offs, go out at offset 0 of the first tail block.
        for (; nextMessage < schedule.messages.size() && schedule.messages[nextMessage].frame < stop; ++nextMessage) {
            const TimedMessage& m = schedule.messages[nextMessage];
            messages.push_back({int32_t(m.frame - pos), m.status, m.data1, m.data2});
        }
        // Sent for every block, even an empty one: some plug-ins read the transport only here.
        plugin.sendMidi(messages);

        // Cleared because the accumulating fallback adds to what the buffers already hold.
        block.clearOutputs();
        if (!plugin.processReplacing(block, frames)) plugin.processAccumulating(block, frames);
        interleave(block, frames, interleaved);
        if (pos < end) {
            gate.pass(interleaved);
        } else {
            gate.offer(interleaved);
        }
        pos = stop;
        if (hooks.progress) hooks.progress(pos, end);
    }
    outcome.frames = gate.writtenFrames();
    return outcome;
}

}  // namespace velmora::render
