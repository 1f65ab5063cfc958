// velmora-render as a user runs it: the real binary on MIDI files written here, playing Kars
// (a Karplus-Strong synth from Debian's dpf-plugins-vst) and the probe plug-in of these tests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <thread>

#include "tests/tools/smf_bytes.h"
#include "tests/tools/test_support.h"
#include "tools/midi/smf_writer.h"

// Spawns the renderer as a child process on songs built inside the tests, and judges it by its
// exit code, its printed text and the sound file it leaves. The fixture gives a test its own
// folder: song() saves a MIDI file there and returns the path, render() runs the tool, and
// readSound() decodes the result for frame-by-frame checks. Tests about failure compare the
// folder's entries before and after, so their inputs must be in place before the first listing.
// The interruption test spawns the tool itself, because it needs the process id and an extended
// copy of this environment.
extern char** environ;

namespace {

using namespace toolstest;
using velmora::midi::Event;

const std::string kTool = RENDER_TOOL_PATH;
const std::string kProbe = PROBE_PLUGIN_PATH;
const std::string kKars = "/usr/lib/vst/Kars-vst.so";

class RenderTool : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a machine without Kars fails
    // here, even in tests that only use the probe, instead of skipping quietly.
    void SetUp() override {
        if (!std::filesystem::exists(kKars)) GTEST_FAIL() << kKars << " is missing: apt-get install -y dpf-plugins-vst";
    }

    // Returns the path so that the call can stand inside an argument list. Tests that loop reuse
    // the default name and count on the new song replacing the last one.
    std::string song(const velmora::midi::File& file, const std::string& name = "song.mid") {
        velmora::midi::saveSmf(file, dir.file(name));
        return dir.file(name);
    }
    RunResult render(std::vector<std::string> args) { return run(kTool, args); }

    // GoogleTest builds a new fixture for each test, so the folder starts afresh and listings of
    // it are not disturbed by other tests.
    TempFolder dir;
};

// The "peak ... dBFS" of the closing line.
double reportedPeakDb(const std::string& out) {
    std::smatch m;
    // Without a match the result is NAN, which fails any EXPECT_NEAR, so a missing or reworded
    // peak line cannot pass unnoticed.
    if (!std::regex_search(out, m, std::regex("peak (-?[0-9.]+) dBFS"))) return NAN;
    return std::stod(m[1]);
}

// One note of Kars from `tick` for half a beat, in a song that lasts one beat longer; loud
// enough to measure, soft enough not to reach full scale.
velmora::midi::File oneNote(uint64_t tick, int velocity = 80) {
    // With no tempo events the song runs at 120 BPM. Tick 480 gives a note from 480 to 720 and an
    // end at 960, which is 44100 frames at 44100 Hz; tick 0 gives an end at 480, or 22050 frames.
    return songWith({noteOn(tick, 60, velocity), noteOff(tick + 240, 60)}, {}, tick + 480);
}

TEST_F(RenderTool, ANoteStartsOnItsSample) {
    struct Case {
        int rate, block;
        uint64_t tick;
        int64_t frame;  // at 120 BPM, 480 ticks per quarter note
    };
    // At 44100 Hz a tick is 45.9375 frames, so tick 481 falls at 22095.9375 and is expected on
    // 22096, and tick 100 at 4593.75 on 4594. At 48000 Hz a tick is 50 frames, and 36000 is also
    // the first frame of a 1000-frame block. With blocks of 512, frame 22050 lies 34 frames into
    // its block.
    const Case cases[] = {
        {44100, 512, 480, 22050}, {44100, 64, 481, 22096}, {48000, 1000, 720, 36000}, {44100, 1, 100, 4594},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", block " + std::to_string(c.block));
        const std::string out = dir.file("note.wav");
        const RunResult r = render({"-P", kKars, "-r", std::to_string(c.rate), "-b", std::to_string(c.block), "-t", "0",
                                    "-f", "wav32f", song(oneNote(c.tick)), "-o", out});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const SoundFile sound = readSound(out);
        EXPECT_EQ(sound.sampleRate, c.rate);
        // A threshold of zero asks for exact silence up to the note and for sound on its very
        // first frame. The float format matters here, since integer samples could round a faint
        // start down to zero.
        EXPECT_EQ(sound.firstAbove(0.0f), c.frame);
    }
}

TEST_F(RenderTool, WritesEachFormatAtTheSongsLengthAndLevel) {
    const std::string midi = song(oneNote(480));
    const std::string reference = dir.file("reference.wav");
    // The float render is the yardstick for the integer formats below. Comparing separate runs
    // sample by sample needs Kars to play the same song identically each time.
    ASSERT_EQ(render({"-P", kKars, "-t", "0", "-f", "wav32f", midi, "-o", reference}).exitCode, 0);
    const SoundFile exact = readSound(reference);
    ASSERT_EQ(exact.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // 33075 + 11025 = 44100 frames, the 960 ticks at 45.9375 frames each.
    ASSERT_EQ(exact.frames, 22050 * 3 / 2 + 22050 / 2);  // the song's end: tick 960

    struct Case {
        std::string name;
        std::vector<std::string> extra;
        int format;
        float tolerance;
    };
    // The tolerances follow the sample size: a 16-bit step is 1/32768, about 3.1e-5, and a 24-bit
    // step about 1.2e-7, so both allow between one and two steps. The cases without a format
    // option take it from the file name, where .wav and .flac both mean 24 bits; the .snd name
    // tells nothing, so its format is given.
    const Case cases[] = {
        {"out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2e-7f},
        {"out16.wav", {"-f", "wav16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4e-5f},
        {"out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2e-7f},
        {"out16.flac", {"--format=flac16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 4e-5f},
        {"named-otherwise.snd", {"-f", "flac24"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2e-7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"-P", kKars, "-t", "0", midi, "-o", dir.file(c.name)};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = render(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const SoundFile sound = readSound(dir.file(c.name));
        EXPECT_EQ(sound.format, c.format);
        EXPECT_EQ(sound.channels, 1);  // Kars has one output
        EXPECT_EQ(sound.sampleRate, 44100);
        // Stops the test on a different length, because the loop below reads both sample arrays
        // with one index.
        ASSERT_EQ(sound.frames, exact.frames);
        float worst = 0;
        for (std::size_t i = 0; i < sound.samples.size(); ++i)
            worst = std::max(worst, std::fabs(sound.samples[i] - exact.samples[i]));
        EXPECT_LE(worst, c.tolerance);
        // Two silent files would agree perfectly, so the note has to be heard for the comparison
        // to mean anything.
        EXPECT_GT(sound.peak(), 0.1f);
        // 0.06 dB leaves room for a printed figure rounded to one decimal, which can be off by
        // 0.05.
        EXPECT_NEAR(reportedPeakDb(r.out), 20 * std::log10(sound.peak()), 0.06) << r.out;
    }
}

TEST_F(RenderTool, NormalisesOnlyWhenAsked) {
    const std::string midi = song(oneNote(0));
    const RunResult plain = render({"-P", kKars, "-f", "wav32f", midi, "-o", dir.file("plain.wav")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const RunResult loud = render({"-P", kKars, "-f", "wav32f", "--normalise=-6", midi, "-o", dir.file("loud.wav")});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    // -6 dB is a peak of about 0.5012. So tight a tolerance needs the float format, as a 16-bit
    // step alone is thirty times larger.
    EXPECT_NEAR(readSound(dir.file("loud.wav")).peak(), std::pow(10.0, -6.0 / 20), 1e-6);
    EXPECT_NE(loud.out.find("normalised by"), std::string::npos);
    EXPECT_EQ(plain.out.find("normalised"), std::string::npos);
    // Guards against a plain render that happens to peak at the target already, where normalising
    // would prove nothing.
    EXPECT_NE(readSound(dir.file("plain.wav")).peak(), readSound(dir.file("loud.wav")).peak());
}

TEST_F(RenderTool, ClipsIntegerFilesAtFullScaleAndSaysSo) {
    // Kars at full volume (parameter 2) and velocity goes beyond full scale.
    const std::string midi = song(oneNote(0, 127));
    const RunResult r = render({"-P", kKars, "-s", "2=1", "-f", "wav16", midi, "-o", dir.file("hot.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("beyond full scale were clipped"), std::string::npos) << r.err;
    const SoundFile hot = readSound(dir.file("hot.wav"));
    // The largest positive 16-bit sample reads back as 32767/32768, while the negative extreme
    // reads as -1, hence a lower bound and not an equality.
    EXPECT_GE(hot.peak(), 32767.0f / 32768.0f);  // held at full scale, not wrapped round
    // The same notes in float are the control: they show that the sound really passes 1.0, and
    // that a format able to hold it gives no warning.
    const RunResult f = render({"-P", kKars, "-s", "2=1", "-f", "wav32f", midi, "-o", dir.file("hot32.wav")});
    EXPECT_EQ(f.err.find("clipped"), std::string::npos);
    EXPECT_GT(readSound(dir.file("hot32.wav")).peak(), 1.0f);
}

TEST_F(RenderTool, TheTailRunsUntilTheSoundHasDiedAwayWithinItsLongest) {
    const std::string midi = song(oneNote(0));  // the song ends at 22050
    // Kars's release (parameter 1) at its longest rings for seconds after the note.
    const RunResult free = render({"-P", kKars, "--set", "1=1", "-t", "20", midi, "-o", dir.file("free.wav")});
    ASSERT_EQ(free.exitCode, 0) << free.err;
    const SoundFile rung = readSound(dir.file("free.wav"));
    // The lower bound of 66150 frames is exactly where the one-second render below is cut, so this
    // also proves that one second is too short for the sound. Staying under the 20-second bound
    // shows that the tail ended by itself.
    EXPECT_GT(rung.frames, 22050 + 44100);
    EXPECT_LT(rung.frames, 22050 + 20 * 44100);
    EXPECT_EQ(free.err.find("had not died away"), std::string::npos);

    const RunResult cut = render({"-P", kKars, "--set", "1=1", "-t", "1", midi, "-o", dir.file("cut.wav")});
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_EQ(readSound(dir.file("cut.wav")).frames, 22050 + 44100);
    EXPECT_NE(cut.err.find("had not died away"), std::string::npos);
}

TEST_F(RenderTool, TempoChangesReachThePlugInsTimeInfo) {
    // The probe's first output is program + tempo / 1000 while the time info is consistent.
    const std::string midi = song(songWith({noteOn(0, 60), noteOff(100, 60)},
                                           {Event::tempo(0, 400000), Event::tempo(960, 750000)}, 1440));
    const RunResult r = render({"-P", kProbe, "-t", "0", "-b", "300", midi, "-o", dir.file("t.wav"), "-f", "wav32f"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const SoundFile sound = readSound(dir.file("t.wav"));
    ASSERT_EQ(sound.channels, 3);
    // With blocks of 300 the change comes 180 frames into a block, since 117 blocks are 35100
    // frames. The time info therefore has to change inside what would be one block. The tempos are
    // 400000 and 750000 microseconds per beat, 150 and 80 BPM, read as 0.15 and 0.08 with program
    // 0.
    const int64_t change = 35280;  // two beats at 150 BPM: 0.8 s
    ASSERT_EQ(sound.frames, change + 33075);  // and one beat at 80 BPM
    for (int64_t f = 0; f < sound.frames; ++f)
        ASSERT_FLOAT_EQ(sound.at(f, 0), f < change ? 0.15f : 0.08f) << "frame " << f;
}

TEST_F(RenderTool, FollowsProgramChangesUnlessAProgramIsChosen) {
    const std::string midi =
        song(songWith({Event::channel(0, 0xc0, 1), noteOn(0, 60), Event::channel(480, 0xc0, 3), noteOff(900, 60)}, {}, 960));
    struct Case {
        std::vector<std::string> extra;
        float before, after;      // output 0 at the start and after the second program change
        float levelBefore, levelAfter;  // output 2: parameter 0
    };
    // Output 0 is the zero-based program plus 0.12 for 120 BPM, so 3.12 is program 3. Without a
    // setting, the level shows the program's own value, 0.1 for program 1 and 0.3 for program 3. A
    // chosen program holds through both of the song's changes, which is why before and after
    // agree. The option counts from 1, so "4" gives 3.12, and names match in any case: "third"
    // finds "Third".
    const Case cases[] = {
        {{}, 1.12f, 3.12f, 0.1f, 0.3f},
        {{"--set", "0=0.75"}, 1.12f, 3.12f, 0.75f, 0.75f},  // the setting outlasts the program changes
        {{"--set", "LEVEL=0.75"}, 1.12f, 3.12f, 0.75f, 0.75f},  // by the plug-in's own name
        {{"--program", "third"}, 2.12f, 2.12f, 0.2f, 0.2f},
        {{"-p", "4", "-s", "0=0.5"}, 3.12f, 3.12f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.extra));
        std::vector<std::string> args = {"-P", kProbe, "-t", "0", "-f", "wav32f", midi, "-o", dir.file("p.wav")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = render(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const SoundFile sound = readSound(dir.file("p.wav"));
        EXPECT_FLOAT_EQ(sound.at(0, 0), c.before);
        // Tick 480 is frame 22050 exactly, so the new program must already sound on that frame and
        // not from the next block.
        EXPECT_FLOAT_EQ(sound.at(22050, 0), c.after);
        EXPECT_FLOAT_EQ(sound.at(0, 2), c.levelBefore);
        EXPECT_FLOAT_EQ(sound.at(22050, 2), c.levelAfter);
    }
}

// Delta 0x83 0x60 is 3 * 128 + 96 = 480 ticks, and the note 62 after it has no status byte: it
// takes 0x90 from before the system exclusive event and the name. The next messages fall on ticks
// 480 to 483, and 0x81 0x00 adds 128, so note 62 ends at tick 611, frame 28068. Note 60 gets no
// note-off in the file, so the tool must send one at the end.
TEST_F(RenderTool, PassesEveryKindOfChannelMessageAndReleasesHeldNotesAtTheEnd) {
    // Built by hand: running status, a system exclusive event and a name, which the plug-in never sees.
    const Bytes file = header(0, 1) + track(bytes({0x00, 0x90, 60, 100, 0x00, 0xf0, 0x02, 0x7d, 0xf7, 0x00, 0xff, 0x03,
                                                   0x01, 'x', 0x83, 0x60, 62, 90, 0x00, 0xb1, 1, 64, 0x01, 0xe1, 0x7f,
                                                   0x7f, 0x01, 0xd1, 20, 0x01, 0xa1, 62, 30, 0x81, 0x00, 0x80, 62, 0}));
    writeBytes(dir.file("raw.mid"), file);
    // The last note-offs fall on the song's end, frame 28068. With no tail the file would stop one
    // frame short of them.
    const RunResult r = render({"-P", kProbe, "-t", "0.1", "-f", "wav32f", dir.file("raw.mid"), "-o", dir.file("e.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("leaves 1 note held"), std::string::npos) << r.err;
    const SoundFile sound = readSound(dir.file("e.wav"));
    std::vector<std::pair<int64_t, float>> events;
    for (int64_t f = 0; f < sound.frames; ++f)
        if (sound.at(f, 1) != 0) events.emplace_back(f, sound.at(f, 1));
    // Status, data1 and data2 take 8, 7 and 7 bits, 22 in all, which a float's 24-bit significand
    // holds exactly. That lets the events be compared for equality. Note 60 at velocity 100 gives
    // 144 + 0.46875 + 0.0061.
    const auto value = [](int s, int d1, int d2) { return float(s + d1 / 128.0 + d2 / 16384.0); };
    const std::vector<std::pair<int64_t, float>> expected = {
        {0, value(0x90, 60, 100)}, {22050, value(0x90, 62, 90)}, {22050 + 0, value(0xb1, 1, 64)},
        {22096, value(0xe1, 127, 127)}, {22142, value(0xd1, 20, 0)}, {22188, value(0xa1, 62, 30)},
        {28068, value(0x80, 62, 0)}, {28068, value(0x80, 60, 0)},
    };
    // Events on one frame overwrite each other in the probe, so only the last of each frame shows.
    std::vector<std::pair<int64_t, float>> lastPerFrame;
    // The list is in frame order, so looking at the last entry is enough. Eight events become six:
    // the controller replaces note 62 on frame 22050, and the release of note 60 replaces that of
    // 62 on frame 28068.
    for (const auto& e : expected) {
        if (!lastPerFrame.empty() && lastPerFrame.back().first == e.first) lastPerFrame.pop_back();
        lastPerFrame.push_back(e);
    }
    EXPECT_EQ(events, lastPerFrame);
}

TEST_F(RenderTool, AFailedRenderLeavesNoFile) {
    const std::string good = song(oneNote(0));
    Bytes cut = velmora::midi::writeSmf(oneNote(0));
    // Leaves the track chunk shorter than the length its header declares.
    cut.resize(cut.size() - 3);
    writeBytes(dir.file("cut.mid"), cut);
    writeBytes(dir.file("text.mid"), {'h', 'e', 'l', 'l', 'o'});
    writeBytes(dir.file("fake.so"), {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    // Taken after the broken inputs are written and before any render, so a difference later can
    // only come from the tool.
    const std::vector<std::string> inputs = dir.entries();

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string out = dir.file("out.wav");
    // Exit code 1 goes with files that cannot be read, loaded or created, 2 with arguments that do
    // not fit the plug-in, the format or the output. Programs count from 1 and parameters from 0,
    // so program 5 of 4 and parameter 2 of 2 are each the first number out of range.
    const Case cases[] = {
        {{"-P", kKars, dir.file("cut.mid"), "-o", out}, 1, "cut.mid: "},
        {{"-P", kKars, dir.file("text.mid"), "-o", out}, 1, "not a Standard MIDI File"},
        {{"-P", kKars, dir.file("missing.mid"), "-o", out}, 1, "missing.mid: cannot open it"},
        {{"-P", dir.file("missing.so"), good, "-o", out}, 1, "cannot load"},
        {{"-P", dir.file("fake.so"), good, "-o", out}, 1, "cannot load"},
        {{"-P", kProbe, "-p", "Fifth", good, "-o", out}, 2, "no program called \"Fifth\"; its programs are \"First\""},
        {{"-P", kProbe, "-p", "5", good, "-o", out}, 2, "the plug-in has 4 programs (1 to 4)"},
        {{"-P", kProbe, "-s", "2=1", good, "-o", out}, 2, "the plug-in has 2 parameters"},
        {{"-P", kProbe, "-s", "volume=1", good, "-o", out}, 2, "no parameter of that name"},
        {{"-P", kProbe, "-s", "level=1.5", good, "-o", out}, 2, "runs from 0 to 1, not 1.5"},
        {{"-P", kProbe, "-s", "0=-0.25", good, "-o", out}, 2, "runs from 0 to 1, not -0.25"},
        {{"-P", kKars, "-f", "flac16", good, "-o", out}, 2, "is named for WAV"},
        {{"-P", kKars, "-f", "ogg", good, "-o", out}, 2, "unknown format \"ogg\""},
        {{"-P", kKars, good, "-o", dir.file("out.mp3")}, 2, "cannot tell the audio format"},
        {{"-P", kKars, good, "-o", dir.file("nowhere/out.wav")}, 1, "cannot create a file in"},
        {{"-P", kKars, good, "-o", good, "-f", "wav16"}, 2, "is the song"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const RunResult r = render(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(dir.entries(), inputs);  // nothing new, not even a temporary file
    }
    // The last case named the song as its own output, so its bytes are compared with a fresh
    // encoding of the same notes.
    EXPECT_EQ(velmora::midi::writeSmf(oneNote(0)), [&] {
        std::ifstream in(good, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }());

    // A file already there under the output's name stays as it was.
    writeBytes(out, {'o', 'l', 'd'});
    EXPECT_EQ(render({"-P", kKars, dir.file("cut.mid"), "-o", out}).exitCode, 1);
    std::ifstream kept(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
}

TEST_F(RenderTool, AnInterruptedRenderLeavesNoFile) {
    // A minute of song in blocks of one frame takes seconds; it is stopped once the probe has
    // started playing (it then creates the marker file).
    const std::string midi = song(songWith({noteOn(0, 60), noteOff(57600, 60)}, {}, 57600));
    const std::vector<std::string> inputs = dir.entries();
    // The marker needs a folder of its own, or it would show up in the listing of dir that must
    // stay unchanged.
    TempFolder markers;
    const std::string started = markers.file("started");
    const std::string variable = "PROBE_STARTED_FILE=" + started;
    // Both pointer arrays borrow their text from strings in this scope, which must outlive the two
    // spawns, and both must end in a null pointer. The variable goes only to the child, not into
    // this process's environment.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    const std::vector<std::string> args = {kTool, "-P", kProbe, "-b", "1", midi, "-o", dir.file("out.wav")};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        // A marker left from the first signal would end the wait at once, and the second signal
        // could arrive before playing starts.
        std::filesystem::remove(started);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, kTool.c_str(), nullptr, nullptr, argv.data(), env.data()), 0);
        // Polls for at most 1000 * 10 ms, ten seconds.
        for (int wait = 0; wait < 1000 && !std::filesystem::exists(started); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Does not stop the test, so the child is still signalled and reaped if the marker never
        // appears.
        EXPECT_TRUE(std::filesystem::exists(started)) << "the render never started";
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // The tool has to catch the signal, clean up and exit by itself; a process killed by the
        // signal fails here. Both signals give 130, which is 128 + SIGINT, so SIGTERM has no code
        // of its own.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 130);
        EXPECT_EQ(dir.entries(), inputs);
    }
}

TEST_F(RenderTool, APlugInThatCrashesLeavesNoFile) {
    const std::string midi = song(oneNote(0));
    const std::string out = dir.file("out.wav");
    const std::vector<std::string> inputs = dir.entries();
    for (const char* normalise : {"--tail=1", "--normalise"}) {  // with and without the scratch file
        SCOPED_TRACE(normalise);
        // Setting the probe's parameter 1 to 1 brings on the crash; the renders that succeed with
        // the probe leave it alone.
        const RunResult r = render({"-P", kProbe, "--set", "1=1", normalise, midi, "-o", out});
        EXPECT_EQ(r.exitCode, 128 + SIGABRT);
        EXPECT_EQ(dir.entries(), inputs);
    }
}

TEST_F(RenderTool, AnswersHelpAndListsWhatAPlugInOffers) {
    const RunResult help = render({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: velmora-render [OPTION]... SONG.mid", 0), 0u);
    EXPECT_NE(help.out.find("Velmora.so"), std::string::npos);  // the default plug-in

    const RunResult wrong = render({"--no-such-option"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("Try 'velmora-render --help'"), std::string::npos);

    const RunResult programs = render({"-P", kProbe, "--list-programs"});
    EXPECT_EQ(programs.exitCode, 0);
    // The numbers listed are those the options take: programs from 1 here, parameters from 0
    // below.
    EXPECT_EQ(programs.out, "  1  First\n  2  Second\n  3  Third\n  4  Fourth\n");

    const RunResult params = render({"-P", kProbe, "--list-params"});
    EXPECT_EQ(params.exitCode, 0);
    EXPECT_NE(params.out.find("    0  level"), std::string::npos) << params.out;
}

TEST_F(RenderTool, PlaysTheBuiltVelmoraWhenNoPlugInIsNamed) {
    const RunResult r = render({"--list-programs"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the start of the list is compared, so programs may be added after the fourth, but
    // renaming or reordering these four breaks the test.
    EXPECT_EQ(r.out.rfind("  1  Velmo\n  2  Simple FM\n  3  Simple RM\n  4  LP Filter\n", 0), 0u) << r.out;
}

}  // namespace
