/*
 * Builds a list of tempo and meter states once, then answers each query from the latest state at
 * or before the frame. Positions are extrapolated from that state's own frame and quarter, so
 * rounding does not build up from block to block.
 */
#include "tools/render/transport.h"

#include <algorithm>
#include <cmath>

namespace velmora::render {

Transport::Transport(const midi::Song& song, int sampleRate) : sampleRate_(sampleRate) {
    // A default state at tick 0 gives every frame from 0 on a state to find; events at tick 0
    // modify it.
    changes_.push_back({});
    const bool smpte = song.tempo.smpte();
    for (const midi::Event& event : song.timing) {
        if (event.tick != changes_.back().tick) {
            // Copying the previous state lets a tempo change keep the meter and the reverse.
            // Events on the same tick share one entry.
            Change next = changes_.back();
            next.tick = event.tick;
            next.frame = song.tempo.frameAt(event.tick, sampleRate);
            // At 120 BPM a second holds 2 quarters.
            next.quarter = smpte ? song.tempo.secondsAt(event.tick) * 2.0
                                 : double(event.tick) / song.division.ticksPerQuarter;
            changes_.push_back(next);
        }
        Change& change = changes_.back();
        if (event.kind == midi::EventKind::Tempo && !smpte) change.tempo = 60e6 / event.microsPerQuarter;
        if (event.kind == midi::EventKind::TimeSignature) {
            change.numerator = event.numerator;
            change.denominator = 1 << event.denominatorPower;
            change.barOrigin = change.quarter;
        }
    }
}

vsthost::VstTimeInfo Transport::at(int64_t frame, bool starting) const {
    using namespace vsthost;
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), frame,
                                        [](int64_t f, const Change& c) { return f < c.frame; });
    // The search finds the first state after the frame, so the one before it includes a change on
    // the frame itself.
    const Change& c = *(after - 1);
    const double quarter = c.quarter + double(frame - c.frame) / sampleRate_ * c.tempo / 60.0;
    const double barLength = 4.0 * c.numerator / c.denominator;

    VstTimeInfo info{};
    info.samplePos = double(frame);
    info.sampleRate = sampleRate_;
    info.nanoSeconds = double(frame) / sampleRate_ * 1e9;
    info.ppqPos = quarter;
    info.tempo = c.tempo;
    // In 6/8 a bar is 3 quarters: with origin 0, quarter 7.5 lies in the bar starting at 6.
    info.barStartPos = c.barOrigin + std::floor((quarter - c.barOrigin) / barLength) * barLength;
    info.timeSigNumerator = c.numerator;
    info.timeSigDenominator = c.denominator;
    info.flags = kVstTransportPlaying | kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                 kVstTimeSigValid;
    if (starting) info.flags |= kVstTransportChanged;
    return info;
}

}  // namespace velmora::render
