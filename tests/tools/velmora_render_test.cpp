// velmora-render playing the built Velmora.so: these listen to the instrument's sound, so
// they need the synthesis engine (CMake option VELMORA_ENGINE_TESTS).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "core/params/programs/factory_programs.h"
#include "core/params/programs/preset_file.h"
#include "core/params/programs/program_chunk.h"
#include "tests/support/host_preset_file.h"
#include "tests/tools/test_support.h"
#include "tools/demo/demo_song.h"
#include "tools/midi/smf_writer.h"

namespace {

using namespace toolstest;
using velmora::midi::Event;

const std::string kTool = RENDER_TOOL_PATH;
const std::string kVelmora = VELMORA_PLUGIN_PATH;

// Settings that turn a new program (program 5) into one plain tone of row 1: a saw at full
// width (a sine), or a pulse at full width (a cosine); full sustain; for the pulse the
// shortest attack. Parameters: 139 signal type, 141 width, 693 attack, 696 sustain, 699 sync.
const std::vector<std::string> kPlainTone = {"-p", "5", "-s", "139=0.50001", "-s", "141=1", "-s", "696=1"};
const std::vector<std::string> kPlainPulse = {"-p", "5", "-s", "139=0.25001", "-s", "141=1", "-s", "696=1", "-s", "693=1"};

// GoogleTest makes a new fixture object for each test, so `dir` and `last` are not shared between
// tests.
class VelmoraRender : public ::testing::Test {
protected:
    // Saves the song, runs the tool on it and reads the result back. The song file is overwritten
    // by each call, but the returned sound is held in memory, so a test may reuse an output name.
    // A failed run is recorded and the test goes on.
    SoundFile render(const velmora::midi::File& song, std::vector<std::string> extra, const std::string& name = "out.wav") {
        velmora::midi::saveSmf(song, dir.file("song.mid"));
        std::vector<std::string> args = {"-P", kVelmora, "-f", "wav32f", dir.file("song.mid"), "-o", dir.file(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = run(kTool, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Kept for tests that look at the messages of a render; the next render replaces it.
        last = r;
        return readSound(dir.file(name));
    }

    TempFolder dir;
    RunResult last;
};

// Seconds from `from` until the sound's short-term peak first reaches `fraction` of its peak
// over the following `span` seconds.
double riseTime(const SoundFile& s, double from, double span, double fraction) {
    // Works on the left channel in two passes: the first finds the highest magnitude in the span,
    // the second looks for the first window that comes near enough to it.
    const int64_t start = int64_t(from * s.sampleRate), end = start + int64_t(span * s.sampleRate);
    float top = 0;
    for (int64_t f = start; f < end; ++f) top = std::max(top, std::fabs(s.at(f, 0)));
    constexpr int64_t kWindow = 128;  // a little more than one period of A4
    // The windows overlap by three quarters. A single sample would not do, since a tone passes
    // through zero twice a period; the peak of a whole period follows its envelope. The step of 32
    // frames sets the resolution, about 0.7 ms at 44.1 kHz.
    for (int64_t f = start; f + kWindow < end; f += kWindow / 4) {
        float peak = 0;
        for (int64_t g = f; g < f + kWindow; ++g) peak = std::max(peak, std::fabs(s.at(g, 0)));
        // The time is that of the window's end, because the sample that reached the level may be
        // its last.
        if (peak >= fraction * top) return double(f + kWindow - start) / s.sampleRate;
    }
    // EXPECT_NEAR fails on NaN, so a level never reached cannot pass as a time.
    return NAN;
}

TEST_F(VelmoraRender, ANoteStartsOnItsSample) {
    // Tick 480 is one quarter note, 0.5 s at the default 120 BPM, hence frame 22050 at 44.1 kHz.
    const auto song = songWith({noteOn(480, 60), noteOff(720, 60)}, {}, 960);
    // None of these sizes divides 22050, so the note starts inside a block: 34 frames in for 64
    // and 512, 50 frames in for 1000. A note moved to a block's edge would be found at another
    // frame.
    for (const char* block : {"64", "512", "1000"}) {
        SCOPED_TRACE(std::string("block ") + block);
        std::vector<std::string> extra = kPlainPulse;
        extra.insert(extra.end(), {"-b", block, "-t", "0"});
        const SoundFile sound = render(song, extra);
        // With level 0 this also requires exact silence in all frames before the note.
        EXPECT_EQ(sound.firstAbove(0.0f), 22050);  // a pulse starts at its peak, on the note's first sample
    }
}

TEST_F(VelmoraRender, APlainToneHasTheLevelOfOneCentredRow) {
    // Full sustain, a pure sine, centred: 1/9 of full scale times the centre pan gain.
    const auto song = songWith({noteOn(0, 69), noteOff(1920, 69)}, {}, 1920);
    std::vector<std::string> extra = kPlainTone;
    extra.insert(extra.end(), {"-s", "693=1", "-t", "0"});
    const SoundFile sound = render(song, extra);
    EXPECT_EQ(sound.channels, 2);
    // sqrt(0.5) / 9 is about 0.0786.
    EXPECT_NEAR(sound.peak(), std::sqrt(0.5) / 9, 0.0005);
}

TEST_F(VelmoraRender, ATempoChangeMovesSynchronisedEnvelopeTimes) {
    // Row 1's attack synchronised at a setting that takes 0.76 s at 120 BPM and 0.1975 s at 240
    // BPM (the time falls with the square of the beat's length), counted in control steps of 13
    // samples that come every 14 samples at 44.1 kHz. One note at each tempo.
    const auto song = songWith({noteOn(0, 69), noteOff(1920, 69), noteOn(3360, 69), noteOff(5280, 69)},
                               {Event::tempo(0, 500000), Event::tempo(2400, 250000)}, 5760);
    // Both renders differ in parameter 699 alone, so a difference in their rise times comes from
    // the synchronisation.
    const auto withSync = [](const char* on) {
        std::vector<std::string> extra = kPlainTone;
        extra.insert(extra.end(), {"-s", "693=0.48", "-s", std::string("699=") + on, "-t", "0"});
        return extra;
    };
    const SoundFile sync = render(song, withSync("1"));
    // A squared envelope reaches 95 % of its level after sqrt(0.95) of the attack.
    const double steps = 14.0 / 13.0 * std::sqrt(0.95);
    // The second note starts at 3.0 s: 2400 ticks at 120 BPM take 2.5 s, then 960 ticks at 240 BPM
    // take 0.5 s. It lasts 1 s, so the span of 0.8 s ends before its release; the first note lasts
    // 2 s.
    const double slow = riseTime(sync, 0.0, 1.5, 0.95), fast = riseTime(sync, 3.0, 0.8, 0.95);
    // `steps` is about 1.0497, so the expected times are about 0.798 s and 0.207 s.
    EXPECT_NEAR(slow, 0.76 * steps, 0.01);
    EXPECT_NEAR(fast, 0.1975 * steps, 0.005);

    // Without synchronisation the same setting takes the same time at both tempi.
    const SoundFile free = render(song, withSync("0"), "free.wav");
    EXPECT_NEAR(riseTime(free, 0.0, 1.5, 0.95), riseTime(free, 3.0, 1.5, 0.95), 0.01);
}

TEST_F(VelmoraRender, AProgramChosenByNameSoundsAsTheSameProgramByNumber) {
    const auto song = songWith({noteOn(0, 57), noteOn(0, 64), noteOff(1200, 57), noteOff(1300, 64)}, {}, 1440);
    // The names are written in other cases than the programs' own, such as "LP FILTER" for "LP
    // Filter", so the match must ignore case. Numbers count from 1.
    const std::pair<const char*, const char*> programs[] = {
        {"Velmo", "1"}, {"simple fm", "2"}, {"Simple RM", "3"}, {"LP FILTER", "4"}};
    std::vector<std::vector<float>> sounds;
    for (const auto& [name, number] : programs) {
        SCOPED_TRACE(name);
        const SoundFile byName = render(song, {"-p", name}, "name.wav");
        const SoundFile byNumber = render(song, {"-p", number}, "number.wav");
        // Without this, two silent renders would count as equal.
        EXPECT_GT(byName.peak(), 0.01f);
        EXPECT_EQ(byName.samples, byNumber.samples);
        sounds.push_back(byName.samples);
    }
    // Compares each pair once. A tool that ignored -p would pass the comparisons above but fail
    // here.
    for (std::size_t a = 0; a < sounds.size(); ++a)
        for (std::size_t b = a + 1; b < sounds.size(); ++b) EXPECT_NE(sounds[a], sounds[b]) << a << " and " << b;
}

// Preset files of the factory programs under other names: a bank of three and one program.
struct PresetFiles {
    std::string bank, preset;
};

PresetFiles writePresetFiles(const TempFolder& dir) {
    velmora::ProgramRecord factory[velmora::kNumPrograms];
    for (velmora::ProgramRecord& r : factory) r.setNew();
    velmora::initFactoryPrograms(factory);
    // The order differs from the factory's: these are programs 2, 4 and 1 by number. Together with
    // the new names it shows whether a program came from the file or from the built-in set.
    velmora::ProgramRecord three[3] = {factory[1], factory[3], factory[0]};
    snprintf(three[0].name, sizeof three[0].name, "One");
    snprintf(three[1].name, sizeof three[1].name, "Two");
    snprintf(three[2].name, sizeof three[2].name, "Three");
    // The writers get bare pointers, so both buffers must have their full size beforehand.
    std::vector<uint8_t> bank(velmora::bankFileSize(3)), preset(velmora::kProgramFileSize);
    velmora::writeBankFile(bank.data(), three, 3);
    velmora::ProgramRecord ring = factory[2];
    snprintf(ring.name, sizeof ring.name, "Ring");
    velmora::writeProgramFile(preset.data(), ring);
    writeBytes(dir.file("three.fxb"), bank);
    writeBytes(dir.file("ring.fxp"), preset);
    return {dir.file("three.fxb"), dir.file("ring.fxp")};
}

TEST_F(VelmoraRender, BankAndPresetFilesLoadAsTheProgramsTheyHold) {
    const PresetFiles files = writePresetFiles(dir);
    const RunResult listed = run(kTool, {"-P", kVelmora, "--bank", files.bank, "--list-programs"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // rfind with position 0 tests only the start of the list. A bank of three replaces the first
    // three programs; the fourth and fifth keep what they had.
    EXPECT_EQ(listed.out.rfind("  1  One\n  2  Two\n  3  Three\n  4  LP Filter\n  5  program 05\n", 0), 0u) << listed.out;

    const auto song = songWith({noteOn(0, 57), noteOn(0, 64), noteOff(1200, 57), noteOff(1300, 64)}, {}, 1440);
    const SoundFile lp = render(song, {"-p", "4"}, "lp.wav");
    // "Two" is the factory's program 4 under another name, so its sound must equal that one sample
    // for sample.
    EXPECT_EQ(render(song, {"--bank", files.bank, "-p", "Two"}, "two.wav").samples, lp.samples);
    // Without -p the bank's first program plays (the song has no program change).
    EXPECT_EQ(render(song, {"--bank", files.bank}, "one.wav").samples, render(song, {"-p", "2"}, "fm.wav").samples);
    const SoundFile rm = render(song, {"-p", "3"}, "rm.wav");
    // The preset file holds factory program 3, so choosing program 5 here must give that sound and
    // not the silence of a new program.
    EXPECT_EQ(render(song, {"--preset", files.preset, "-p", "5"}, "ring.wav").samples, rm.samples);
    // With both files and no -p, the preset is what plays: the bank's first program would sound as
    // factory program 2.
    EXPECT_EQ(render(song, {"--bank", files.bank, "--preset", files.preset}, "both.wav").samples, rm.samples);
}

// The same programs in the files a host saves from the plug-in's chunk ('FBCh', 'FPCh').
TEST_F(VelmoraRender, BankAndPresetFilesAHostSavedLoadAsTheirPrograms) {
    velmora::ProgramRecord bank[velmora::kNumPrograms];
    for (velmora::ProgramRecord& r : bank) r.setNew();
    velmora::initFactoryPrograms(bank);
    // After the swap the first program holds the sound of factory program 4, which is what the
    // render without -p is compared with below.
    std::swap(bank[0], bank[3]);
    snprintf(bank[0].name, sizeof bank[0].name, "Swapped");
    // The live values equal those stored in record 2, so the chunk describes the same sound
    // whether a reader takes the live or the stored ones.
    float live[velmora::kProgramValues];
    memcpy(live, bank[2].values, sizeof live);
    std::vector<uint8_t> chunk(velmora::chunkSize(velmora::ChunkKind::Bank));
    velmora::writeChunk(chunk.data(), velmora::ChunkKind::Bank, bank, 2, live);
    writeBytes(dir.file("host.fxb"), velmora::test::hostPresetFile(chunk, true));
    // The buffer is reused for the smaller kind of content. It must be resized first, because the
    // vector's size is the only length hostPresetFile is given.
    chunk.resize(velmora::chunkSize(velmora::ChunkKind::Program));
    velmora::writeChunk(chunk.data(), velmora::ChunkKind::Program, bank, 2, live);
    std::vector<uint8_t> preset = velmora::test::hostPresetFile(chunk, false);
    writeBytes(dir.file("host.fxp"), preset);
    // Bytes 16 to 19 of a VST preset file are the plug-in's ID. The good file is already written,
    // so the two files differ in these four bytes only.
    memcpy(&preset[16], "Surg", 4);
    writeBytes(dir.file("other.fxp"), preset);

    const RunResult listed = run(kTool, {"-P", kVelmora, "--bank", dir.file("host.fxb"), "--list-programs"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.rfind("  1  Swapped\n  2  Simple FM\n", 0), 0u) << listed.out;
    const auto song = songWith({noteOn(0, 57), noteOn(0, 64), noteOff(1200, 57), noteOff(1300, 64)}, {}, 1440);
    EXPECT_EQ(render(song, {"--bank", dir.file("host.fxb")}, "one.wav").samples,
              render(song, {"-p", "4"}, "lp.wav").samples);
    // Index 2 in the array is program number 3 on the command line.
    EXPECT_EQ(render(song, {"--preset", dir.file("host.fxp"), "-p", "5"}, "ring.wav").samples,
              render(song, {"-p", "3"}, "rm.wav").samples);
    const RunResult refused = run(kTool, {"-P", kVelmora, "--preset", dir.file("other.fxp"), "--list-programs"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("another plug-in (ID 'Surg'"), std::string::npos) << refused.err;
}

TEST_F(VelmoraRender, VersionIsTheProjectsVersion) {
    const RunResult r = run(kTool, {"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The macro must be a string literal, as it is joined to its neighbours when compiled. The
    // whole output is compared, so nothing else may be printed to stdout.
    EXPECT_EQ(r.out, "velmora-render " VELMORA_PROJECT_VERSION "\n");
}

TEST_F(VelmoraRender, PresetFilesThatCannotBeLoadedAreUsageErrors) {
    const PresetFiles files = writePresetFiles(dir);
    writeBytes(dir.file("amsynth.bank"), {'a', 'm', 'S', 'y', 'n', 't', 'h', '\n', 'E', 'O', 'F', '\n'});
    // The song is valid, which leaves the preset or bank argument as the reason for each refusal.
    velmora::midi::saveSmf(songWith({noteOn(0, 57), noteOff(480, 57)}, {}, 480), dir.file("song.mid"));
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--bank", dir.file("missing.fxb")}, "cannot be read"},
        {{"--bank", dir.file("amsynth.bank")}, "not a VST bank file"},
        {{"--preset", files.bank}, "holds a bank, not a single program"},
        {{"--bank", files.preset}, "holds a single program, not a bank"},
        {{"--preset", ""}, "--preset needs a file name"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"-P", kVelmora, dir.file("song.mid"), "-o", dir.file("x.wav")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(kTool, args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // All cases name the same output file, so one left behind by an earlier case would also
        // fail the later ones.
        EXPECT_FALSE(std::filesystem::exists(dir.file("x.wav"))) << c.says;
    }
}

TEST_F(VelmoraRender, AProgramThatCannotSoundIsSaidToBeSilentAndStillRendered) {
    const auto song = songWith({noteOn(0, 69), noteOff(480, 69)}, {}, 480);
    // A new program has the signal type of its three rows off, so the sound must be exactly zero.
    // render() itself checks that the tool still exits with 0.
    const SoundFile silent = render(song, {"-p", "5", "-t", "0"});
    EXPECT_EQ(silent.peak(), 0.0f);
    // `last` must be looked at here, before the next render replaces it.
    EXPECT_NE(last.err.find("program 5 \"program 05\" is silent: the signal type of all three rows is off"),
              std::string::npos) << last.err;
    std::vector<std::string> tone = kPlainTone;
    tone.insert(tone.end(), {"-t", "0"});
    EXPECT_GT(render(song, tone).peak(), 0.01f);  // a row turned on by --set sounds, and nothing is said
    EXPECT_EQ(last.err.find("silent"), std::string::npos) << last.err;
    render(song, {"-p", "4", "-t", "0"});
    EXPECT_EQ(last.err.find("silent"), std::string::npos) << last.err;
}

TEST_F(VelmoraRender, TheDemoSoundsInEverySectionWithoutClipping) {
    const SoundFile demo = render(velmora::demo::demoSong(), {});
    const double seconds = double(demo.frames) / demo.sampleRate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    EXPECT_LT(demo.peak(), 1.0f);
    for (int section = 0; section < 4; ++section) {
        double sum = 0;
        // Measures the first 8 s of every 10: 0 to 8, 10 to 18, 20 to 28 and 30 to 38 s. The gaps
        // keep the end of one section out of the next one's figure.
        const int64_t start = int64_t(section * 10.0 * demo.sampleRate), end = start + int64_t(8.0 * demo.sampleRate);
        for (int64_t f = start; f < end; ++f) sum += double(demo.at(f, 0)) * demo.at(f, 0);
        // `sum` holds squares, so 10 times the logarithm of their mean is the RMS level in dB. The
        // limit of -35 dB is an RMS of about 0.018; total silence gives minus infinity and fails
        // too.
        const double rmsDb = 10 * std::log10(sum / double(end - start));
        EXPECT_GT(rmsDb, -35.0) << "section " << section + 1;
    }
}

// Fundamental from upward zero crossings of the left channel between two times, in Hz.
double pitchHz(const SoundFile& s, double from, double to) {
    // Meant for plain tones, which cross zero upwards once a period.
    double first = -1, last = -1;
    int count = 0;
    for (int64_t f = int64_t(from * s.sampleRate) + 1; f < int64_t(to * s.sampleRate); ++f) {
        const float a = s.at(f - 1, 0), b = s.at(f, 0);
        if (a < 0 && b >= 0) {
            // Places the crossing between two samples on the straight line joining them: from
            // -0.25 to 0.75 it lies a quarter of a frame after the first. Whole frames would be
            // too coarse for the tolerance of 0.1 cent used below.
            const double t = double(f - 1) + double(-a) / double(b - a);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    // `count` crossings enclose count - 1 periods. With fewer than two there is no period to
    // measure, and the 0 returned makes the callers' logarithm infinite, which fails their check.
    return count < 2 ? 0 : (count - 1) * double(s.sampleRate) / (last - first);
}

std::string writeText(TempFolder& dir, const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is handed out.
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return dir.file(name);
}

std::string equalScale(int steps) {
    std::string text = "equal\n" + std::to_string(steps) + "\n";
    // A Scala file has a description, the number of notes and then one pitch a line, the last
    // being the interval of repetition. A pitch with a decimal point is read as cents, and
    // to_string always writes one: for 19 steps the list runs from 63.157895 to 1200.000000.
    for (int k = 1; k <= steps; ++k) text += std::to_string(1200.0 * k / steps) + "\n";
    return text;
}

TEST_F(VelmoraRender, PlaysInAScalaTuningAndStandardTuningBitForBit) {
    const auto song = songWith({noteOn(0, 71), noteOff(1920, 71)}, {}, 1920);
    std::vector<std::string> tone = kPlainTone;
    tone.insert(tone.end(), {"-s", "693=1", "-t", "0"});
    // Each call copies `tone` and appends to the copy, so options do not build up from one render
    // to the next.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = tone;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const SoundFile standard = render(song, tone, "standard.wav");
    const SoundFile twelve = render(song, with({"--scale", writeText(dir, "12.scl", equalScale(12))}), "12.wav");
    // Equality to the last bit means that loading a scale of twelve equal steps brings in no
    // rounding of its own.
    EXPECT_EQ(standard.samples, twelve.samples);

    const double c4 = 261.6255653005986;
    const SoundFile nineteen = render(song, with({"--scale", writeText(dir, "19.scl", equalScale(19))}), "19.wav");
    // Key 71 is 11 keys above middle C, so in this scale it sounds 11/19 of an octave above it,
    // about 390.8 Hz instead of the usual 493.9. The difference is taken in cents, and the stretch
    // from 0.2 to 1.9 s stays inside the note of 2 s.
    EXPECT_NEAR(1200 * std::log2(pitchHz(nineteen, 0.2, 1.9) / (c4 * std::pow(2.0, 11.0 / 19))), 0.0, 0.1);
    // The lines are map size, first and last key, middle key, reference key, its frequency and the
    // octave degree. Size 0 maps keys to scale degrees one after another, and key 69 is set to 432
    // Hz.
    const std::string a432 = writeText(dir, "432.kbm", "0\n0\n127\n60\n69\n432\n0\n");
    const SoundFile low = render(songWith({noteOn(0, 69), noteOff(1920, 69)}, {}, 1920), with({"--keymap", a432}), "432.wav");
    EXPECT_NEAR(1200 * std::log2(pitchHz(low, 0.2, 1.9) / 432.0), 0.0, 0.1);
}

TEST_F(VelmoraRender, TheHoldPedalAndAControllerMapFromTheCommandLine) {
    // The key goes up after half a beat, the pedal after two beats.
    const auto song = songWith({Event::channel(0, 0xB0, 64, 127), noteOn(0, 69), noteOff(240, 69),
                                Event::channel(960, 0xB0, 64, 0), Event::channel(1200, 0xB0, 30, 0)},
                               {}, 1440);
    std::vector<std::string> tone = kPlainTone;
    tone.insert(tone.end(), {"-s", "693=1", "-s", "695=0", "-t", "0"});  // the shortest attack and release
    // Peak of the left channel over 50 ms from `t`, about 22 periods of this tone, so it does not
    // depend on the phase at which it starts.
    auto levelAt = [](const SoundFile& s, double t) {
        float p = 0;
        for (int64_t f = int64_t(t * s.sampleRate); f < int64_t((t + 0.05) * s.sampleRate); ++f)
            p = std::max(p, std::fabs(s.at(f, 0)));
        return p;
    };
    const SoundFile plain = render(song, tone, "plain.wav");
    std::vector<std::string> held = tone;
    held.push_back("--hold-pedal");
    const SoundFile pedal = render(song, held, "pedal.wav");
    // The key goes up at 0.25 s and the pedal at 1.0 s. At 0.8 s only the pedal can hold the note;
    // at 1.15 s nothing does.
    EXPECT_LT(levelAt(plain, 0.8), 0.001f);   // released at the key
    EXPECT_GT(levelAt(pedal, 0.8), 0.05f);    // held by the pedal
    EXPECT_LT(levelAt(pedal, 1.15), 0.001f);  // and released with it

    // Controller 30 drives the volume (parameter 135) only with the map that says so.
    const auto quiet = songWith({Event::channel(0, 0xB0, 30, 0), noteOn(10, 69), noteOff(900, 69)}, {}, 960);
    std::vector<std::string> mapped = tone;
    // A map line gives the controller, then the parameter; a line starting with # is skipped.
    mapped.insert(mapped.end(), {"--controllers", writeText(dir, "map", "# mine\n30 135\n")});
    EXPECT_GT(render(quiet, tone, "unmapped.wav").peak(), 0.05f);
    // The controller is sent with value 0 at tick 0, ten ticks before the note, so the volume is
    // already down when it starts and the result is exactly zero.
    EXPECT_EQ(render(quiet, mapped, "mapped.wav").peak(), 0.0f);
}

TEST_F(VelmoraRender, DamagedTuningAndControllerFilesExitWithTheirLine) {
    velmora::midi::saveSmf(songWith({noteOn(0, 69), noteOff(480, 69)}, {}, 480), dir.file("song.mid"));
    const std::string out = dir.file("out.wav");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--scale", writeText(dir, "bad.scl", "bad\n3\n100.0\n200.0\n")}, "bad.scl, line 5: the file ends before"},
        {{"--keymap", writeText(dir, "bad.kbm", "0\n0\n127\n60\n69\nfast\n")}, "bad.kbm, line 6: expected the reference"},
        {{"--keymap", writeText(dir, "x.kbm", "2\n0\n127\n60\n61\n440.0\n1\n0\nx\n")},
         "line 5: the reference key plays no scale degree"},
        {{"--controllers", writeText(dir, "bad.map", "21 140\n300 140\n")}, "bad.map, line 2: the controller is not"},
        {{"--scale", dir.file("missing.scl")}, "--scale: cannot read"},
        {{"--scale", writeText(dir, "ok.scl", equalScale(5)), "-P", "/usr/lib/vst/Kars-vst.so"}, "need Velmora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"-P", kVelmora, dir.file("song.mid"), "-o", out};
        // The case's options come last, so the -P of the final case takes the place of the one
        // given above.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(kTool, args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A refused run must leave no output file, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
