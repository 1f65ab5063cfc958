#include "tools/demo/demo_song.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace velmora::demo {

namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kBeatsPerBar = 4;
constexpr int kBarsPerSection = 5;
constexpr uint8_t kChannel = 0;

// Note numbers (A3 is 57, middle C is 60).
enum Note : int {
    F2 = 41, G2 = 43, A2 = 45, C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72, D5 = 74, E5 = 76,
    F5 = 77, G5 = 79,
};

// The progression of every section, one chord per bar: Am, F, C, G.
struct Chord {
    int bass;
    int tones[4];  // root, third, fifth, octave, in the middle of the keyboard
};
constexpr Chord kProgression[4] = {
    {A2, {A3, C4, E4, A4}},
    {F2, {F3, A3, C4, F4}},
    {C3, {G3, C4, E4, G4}},
    {G2, {G3, B3, D4, G4}},
};

// Writes notes into tracks, placed in beats from the start of a section.
class Composer {
public:
    explicit Composer(midi::File& file) : file_(file) {}

    void startSection(int section, int program) {
        origin_ = double(section * kBarsPerSection * kBeatsPerBar);
        add(1, midi::Event::channel(ticks(0), 0xc0 | kChannel, uint8_t(program)));
    }
    // A note on `track` at `beat` of the section, `length` beats long.
    void note(int track, double beat, double length, int key, int velocity) {
        add(track, midi::Event::channel(ticks(beat), 0x90 | kChannel, uint8_t(key), uint8_t(velocity)));
        add(track, midi::Event::channel(ticks(beat + length), 0x80 | kChannel, uint8_t(key), 64));
    }
    void tempo(double beat, double bpm) {
        add(0, midi::Event::tempo(ticks(beat), uint32_t(std::lround(60e6 / bpm))));
    }

private:
    uint64_t ticks(double beat) const { return uint64_t(std::lround((origin_ + beat) * kTicksPerQuarter)); }
    void add(int track, const midi::Event& event) {
        std::vector<midi::Event>& events = file_.tracks[track].events;
        // Keep each track in time order: insert after the last event not later than this one.
        auto at = events.end();
        while (at != events.begin() && (at - 1)->tick > event.tick) --at;
        events.insert(at, event);
        file_.tracks[track].endTick = std::max(file_.tracks[track].endTick, event.tick);
    }

    midi::File& file_;
    double origin_ = 0;
};

// Tracks: 0 tempo and metre, 1 the upper voices (and the program changes), 2 the lower ones.
constexpr int kTop = 1, kLower = 2;

// Velmo: a bright arpeggio over held bass notes.
void velmoSection(Composer& c) {
    constexpr int kPattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = kProgression[bar];
        for (int step = 0; step < 8; ++step)
            c.note(kTop, bar * 4 + step * 0.5, 0.4, chord.tones[kPattern[step]], step % 2 ? 84 : 100);
        c.note(kLower, bar * 4, 3.5, chord.bass, 96);
    }
    c.note(kTop, 16, 1.5, A3, 100);
    c.note(kLower, 16, 1.5, A2, 96);
}

// Simple FM: bell-like chords with a tune above them. The chords end half a bar early, so that
// their releases are over before the next chord: chord, release and tune stay within the
// nine voices.
void fmSection(Composer& c) {
    constexpr int kVoicing[4][3] = {{A3, C4, E4}, {A3, C4, F4}, {G3, C4, E4}, {G3, B3, D4}};
    struct Step {
        double beat, length;
        int key;
    };
    constexpr Step kTune[] = {
        {0, 0.9, E5}, {1, 0.9, D5}, {2, 0.9, C5}, {3, 0.9, D5},
        {4, 0.9, C5}, {5, 1.9, A4}, {7, 0.9, C5},
        {8, 0.9, E5}, {9, 0.9, G5}, {10, 0.9, E5}, {11, 0.9, D5},
        {12, 1.9, D5}, {14, 1.9, B4},
    };
    for (int bar = 0; bar < 4; ++bar)
        for (int key : kVoicing[bar]) c.note(kLower, bar * 4, 2.5, key, 80);
    for (const Step& step : kTune) c.note(kTop, step.beat, step.length, step.key, 100);
    for (int key : {A3, C4, E4}) c.note(kLower, 16, 1.5, key, 80);
    c.note(kTop, 16, 1.5, A4, 100);
}

// Simple RM: a slow, metallic tune over a low drone.
void ringSection(Composer& c) {
    struct Step {
        double beat, length;
        int key;
    };
    constexpr Step kTune[] = {
        {0, 2, A4}, {2, 2, E5}, {4, 2, F5}, {6, 2, C5},
        {8, 2, E5}, {10, 2, G5}, {12, 3, D5}, {15, 1, B4}, {16, 1.5, A4},
    };
    c.note(kLower, 0, 17.5, A2, 90);
    for (const Step& step : kTune) c.note(kTop, step.beat, step.length, step.key, 96);
}

// LP Filter: slow swelling notes whose filter opens at every note, then the closing chord
// while the tempo slows.
void filterSection(Composer& c) {
    struct Step {
        double beat, length;
        int key;
    };
    constexpr Step kTune[] = {
        {0, 1.8, E4}, {2, 1.8, C5}, {4, 1.8, A4}, {6, 1.8, C5},
        {8, 1.8, G4}, {10, 1.8, E5}, {12, 3.8, D5},
    };
    for (int bar = 0; bar < 4; ++bar) c.note(kLower, bar * 4, 3.6, kProgression[bar].bass, 110);
    for (const Step& step : kTune) c.note(kTop, step.beat, step.length, step.key, 96);
    c.tempo(12, 112);
    c.tempo(16, 100);
    c.tempo(18, 90);
    c.tempo(19, 80);
    for (int key : {A2, E3, A3, C4}) c.note(kTop, 16, 3.5, key, 100);
}

}  // namespace

midi::File demoSong() {
    midi::File file;
    file.format = 1;
    file.division.ticksPerQuarter = kTicksPerQuarter;
    file.tracks.resize(3);
    file.tracks[0].events.push_back(midi::Event::timeSignature(0, 4, 2));
    file.tracks[0].events.push_back(midi::Event::tempo(0, 500000));  // 120 BPM

    Composer c(file);
    void (*const sections[])(Composer&) = {velmoSection, fmSection, ringSection, filterSection};
    for (int s = 0; s < 4; ++s) {
        c.startSection(s, kSectionPrograms[s]);
        sections[s](c);
    }
    // Every track lasts as long as the song.
    uint64_t end = 0;
    for (const midi::Track& track : file.tracks) end = std::max(end, track.endTick);
    for (midi::Track& track : file.tracks) track.endTick = end;
    return file;
}

}  // namespace velmora::demo
