// The standalone program's parts without a sound server: its options, the computer keyboard,
// the state file, and blocks longer than the engine was told of.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/signal_measures.h"
#include "tests/support/temp_folder.h"
#include "tests/standalone/child_process.h"
#include "platform/linux/audio/midi_ring.h"
#include "platform/linux/standalone_folder.h"
#include "tools/standalone/computer_keyboard.h"
#include "tools/standalone/instrument_host.h"
#include "tools/standalone/options.h"
#include "tools/standalone/state_file.h"

namespace {

using namespace velmora::standalone;

// Builds a command line as main() would get it, with the program's name first and a null pointer
// at the end. The arguments are taken by value because argv needs writable characters that outlive
// the parsing.
Options parse(std::vector<std::string> args, std::string& error, bool& ok) {
    args.insert(args.begin(), "velmora");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Options options;
    ok = parseOptions(int(args.size()), argv.data(), options, error);
    return options;
}

// Mixes the forms "--name=value" and "--name value", a short option, and values with a space
// inside. The empty command line afterwards pins the defaults, so changing one of them fails here.
TEST(StandaloneOptions, TakesWhatTheHelpNames) {
    std::string error;
    bool ok = false;
    const Options o = parse({"--alsa", "--client-name=Synth 2", "--no-connect", "-p", "LP Filter", "--no-gui", "--device",
                             "hw:1", "--rate", "44100", "--period=128"},
                            error, ok);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(o.backend, Backend::Alsa);
    EXPECT_EQ(o.clientName, "Synth 2");
    EXPECT_FALSE(o.connect);
    EXPECT_EQ(o.program, "LP Filter");
    EXPECT_FALSE(o.gui);
    EXPECT_EQ(o.device, "hw:1");
    EXPECT_EQ(o.rate, 44100u);
    EXPECT_EQ(o.period, 128u);
    const Options plain = parse({}, error, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(plain.backend, Backend::Any);
    EXPECT_TRUE(plain.connect && plain.gui);
    EXPECT_EQ(plain.clientName, "Velmora");
}

TEST(StandaloneOptions, RefusesWithOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--rate"}, "--rate needs a value"},
        {{"--rate", "fast"}, "--rate takes a whole number from 8000 to 384000, not \"fast\""},
        {{"--period", "5000"}, "--period takes a whole number from 16 to 4096, not \"5000\""},
        {{"--period", "-1"}, "--period takes a whole number from 16 to 4096, not \"-1\""},
        {{"--jack", "--alsa"}, "--jack and --alsa exclude each other"},
        {{"--jack", "--rate", "44100"}, "--rate is for ALSA; JACK plays at its server's rate and period"},
        {{"--client-name="}, "--client-name takes a name of 1 to 60 characters"},
        {{"--program="}, "--program needs a program's number (1 to 33) or name"},
        {{"song.mid"}, "no operands are taken, not \"song.mid\""},
    };
    // The whole message is compared, not a part of it, so a change to an option's wording or range
    // must be made in this table too.
    for (const auto& c : cases) {
        std::string error;
        bool ok = true;
        parse(c.args, error, ok);
        EXPECT_FALSE(ok) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
    // As a program: exit 2 with the line and the hint, nothing on stdout.
    velmora::test::TempFolder temp;
    standalonetest::ChildProcess p;
    ASSERT_TRUE(p.start(VELMORA_PATH, {"--period", "x"}, {}, temp / "run"));
    // Waiting comes before reading the files, since the output is complete only when the program
    // has ended.
    EXPECT_EQ(p.wait(), 2);
    EXPECT_EQ(p.err(), "velmora: --period takes a whole number from 16 to 4096, not \"x\"\n"
                       "Try 'velmora --help' for more information.\n");
    EXPECT_EQ(p.out(), "");
}

TEST(StandaloneKeyboard, TwoRowsFromCWithOctaveKeys) {
    ComputerKeyboard keys;
    const char* row = "awsedftgyhujkolp;'";
    // The string lists the piano keys in semitone order, so a key's index is its distance from
    // note 60: 'a' gives 60, 'k' at index 12 gives 72, and the last of the 18 gives 77. All of
    // them stay held for the steps below.
    for (int k = 0; row[k]; ++k) EXPECT_EQ(keys.press(uint32_t(row[k])), 60 + k) << row[k];
    EXPECT_EQ(keys.press('a'), -1);  // held already
    EXPECT_EQ(keys.press('q'), -1);  // no piano key
    EXPECT_EQ(keys.press('x'), -1);  // octave up; the held keys keep their notes
    // A release returns the note the key was pressed with, not the one it would play now.
    // Otherwise an octave change during a held note would leave that note sounding.
    EXPECT_EQ(keys.release('a'), 60);
    EXPECT_EQ(keys.release('a'), -1);
    // The same key pressed anew takes the raised octave, 60 + 12.
    EXPECT_EQ(keys.press('a'), 72);
    // More presses than there are octaves below, to show that the octave stops at its lowest value
    // instead of going past it.
    for (int i = 0; i < 10; ++i) keys.press('z');
    EXPECT_EQ(keys.octave(), ComputerKeyboard::kLowestOctave);
    keys.release('s');
    // 's' lies two semitones above 'a', so note 2 means that the lowest octave starts at note 0.
    EXPECT_EQ(keys.press('s'), 2);
    for (int i = 0; i < 12; ++i) keys.press('x');
    EXPECT_EQ(keys.octave(), ComputerKeyboard::kHighestOctave);
    // 'k' still holds its note from the first row and must be let go before it can be pressed
    // again. In the highest octave it would be 120 + 12.
    keys.release('k');
    EXPECT_EQ(keys.press('k'), -1);  // note 132, above MIDI's range: nothing
    // releaseNext() gives up one held key a call and returns a negative number when none is left.
    // The refused 'k' must not count as held, hence 18 - 1.
    int released = 0;
    while (keys.releaseNext() >= 0) ++released;
    EXPECT_EQ(released, 17);  // every piano key but 'k'
}

// An absolute config folder wins; a missing or relative one falls back to .config under the home
// folder. With neither, the path is empty.
TEST(StandaloneState, PathFollowsTheConfigFolder) {
    EXPECT_EQ(stateFilePath("/x/cfg", "/home/u"), "/x/cfg/velmora/standalone.state");
    EXPECT_EQ(stateFilePath(nullptr, "/home/u"), "/home/u/.config/velmora/standalone.state");
    EXPECT_EQ(stateFilePath("relative", "/home/u"), "/home/u/.config/velmora/standalone.state");
    EXPECT_EQ(stateFilePath(nullptr, nullptr), "");
}

TEST(StandaloneState, SavesRestoresAndSetsAside) {
    velmora::test::TempFolder temp;
    const std::string path = temp / "cfg/velmora/standalone.state";
    {
        InstrumentHost host(false);
        ASSERT_TRUE(host.ok());
        // No file yet is a first start, not a damaged state, and is told apart from both other
        // results.
        EXPECT_EQ(loadState(host.effect(), path).load, StateLoad::Fresh);
        host.selectProgram(2);
        host.effect().setProgramName("Kept");
        std::string error;
        ASSERT_TRUE(saveState(host.effect(), path, error)) << error;
    }
    // The file must carry its final name once the save returns; the save also had to create both
    // folders above it.
    EXPECT_EQ(std::filesystem::directory_iterator(temp / "cfg/velmora")->path().filename(), "standalone.state");
    {
        // A new host, made after the first is gone, so the name and program number can only have
        // come from the file.
        InstrumentHost host(false);
        EXPECT_EQ(loadState(host.effect(), path).load, StateLoad::Restored);
        char name[32] = {};
        host.effect().getProgramName(name);
        EXPECT_STREQ(name, "Kept");
        EXPECT_EQ(host.effect().getProgram(), 2);
    }
    // Cut short, foreign, a folder in its place: each reported, kept aside, the factory bank.
    const std::string whole = standalonetest::readText(path);
    // One byte missing, a foreign header, and one byte too many: the length has to be right in
    // both directions, and a valid beginning is not enough.
    for (const std::string& bad : {whole.substr(0, whole.size() - 1), std::string("RIFF....WAVE"), whole + "x"}) {
        velmora::test::TempFolder other;
        const std::string badPath = other / "standalone.state";
        other.write("standalone.state", std::vector<uint8_t>(bad.begin(), bad.end()));
        InstrumentHost host(false);
        const StateResult r = loadState(host.effect(), badPath);
        EXPECT_EQ(r.load, StateLoad::SetAside);
        EXPECT_EQ(r.setAsidePath, badPath + ".damaged");
        EXPECT_TRUE(standalonetest::readText(r.setAsidePath) == bad);  // kept as it was
        EXPECT_EQ(host.effect().getProgram(), 0);
        // The bad file is moved away, not copied, so the next save finds the path free.
        EXPECT_FALSE(std::filesystem::exists(badPath));
    }
    velmora::test::TempFolder folder;
    std::filesystem::create_directories(folder / "standalone.state");
    InstrumentHost host(false);
    const StateResult r = loadState(host.effect(), folder / "standalone.state");
    EXPECT_EQ(r.load, StateLoad::SetAside);
    EXPECT_FALSE(r.error.empty());
}

TEST(StandaloneState, AFailedSaveLeavesTheOldFile) {
    velmora::test::TempFolder temp;
    const std::string path = temp / "cfg/velmora/standalone.state";
    InstrumentHost host(false);
    std::string error;
    // This first save supplies the old file that the failing one must leave byte for byte as it
    // was.
    ASSERT_TRUE(saveState(host.effect(), path, error)) << error;
    const std::string before = standalonetest::readText(path);
    // A disk that fills up: a limit on the file size, in a child so that the test keeps its own.
    host.selectProgram(5);
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write return an
        // error that saveState can report.
        signal(SIGXFSZ, SIG_IGN);
        // The state has to be longer than 4096 bytes for this to bite; a shorter one would save
        // without an error and fail the test.
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        std::string childError;
        const bool saved = saveState(host.effect(), path, childError);
        // The child tells its verdict by exit code, because a failed expectation in it would not
        // reach the parent's results. _exit skips the destructors and exit handlers that the child
        // shares with the test.
        _exit(!saved && childError.find("cannot write " + path) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail as it should";
    EXPECT_TRUE(standalonetest::readText(path) == before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "cfg/velmora"), {}), 1);  // no temporary left
    // No folder can be made under a file.
    temp.write("file", {1});
    // "file" is a plain file, so the folders below it cannot be created and the save has to return
    // false.
    EXPECT_FALSE(saveState(host.effect(), temp / "file/velmora/standalone.state", error));
}

// A block longer than the driver promised plays in parts, each note at its own frame.
TEST(StandaloneHost, LongBlocksKeepEventFrames) {
    InstrumentHost host(false);
    host.start(48000, 256);
    std::vector<float> left(1000), right(1000);
    // Frame 700 lies well past the 256 frames announced to start(), so the note falls in a later
    // part of the block and its frame has to be counted from that part's beginning.
    const velmora::linux_platform::DriverMidiEvent events[] = {{700, {0x90, 69, 127}}};
    host.render(events, 1, left.data(), right.data(), 1000);
    // Exactly zero, since a note moved to the start of its part or of the block would sound before
    // frame 700.
    EXPECT_EQ(velmora::test::rms(left, 0, 700), 0.0);
    EXPECT_GT(velmora::test::rms(left, 700, 1000), 0.0);
    host.stopAudio();
}

}  // namespace

namespace {

// The manual's folder, found from where the program lies: a build, an install as root, a
// user's install; the settings file's folder first.
TEST(StandaloneFolder, FindsThePluginInstalledBesideTheProgram) {
    velmora::test::TempFolder temp;
    // Three layouts side by side in one temporary tree, each with a manual, so that every case has
    // wrong candidates to choose from as well. The expected answer is the folder that holds "poo",
    // not "poo" itself.
    for (const char* manual : {"build/poo", "usr/lib/vst/poo", "home/.vst/poo"}) {
        std::filesystem::create_directories(temp / manual);
        temp.write(std::string(manual) + "/VelmoraManual.htm", {'<'});
    }
    std::filesystem::create_directories(temp / "usr/bin");
    std::filesystem::create_directories(temp / "home/.local/bin");
    const struct {
        const char* setting;
        std::string program;
        std::string want;
    } cases[] = {
        {"", temp / "build", temp / "build"},
        {"", temp / "usr/bin", temp / "usr/lib/vst"},
        {"", temp / "home/.local/bin", temp / "home/.vst"},
        {"/elsewhere", temp / "usr/bin", "/elsewhere"},
        {"", temp / "nothing", temp / "home/.vst"},  // nothing beside it: the user's plug-in
    };
    // The setting is taken as it stands: "/elsewhere" wins though the test never creates it. The
    // other cases depend on the program's folder, with the home folder as the last resort.
    for (const auto& c : cases) {
        char out[4096];
        velmora::linux_platform::chooseStandaloneFolder(c.setting, c.program.c_str(), (temp / "home").c_str(), out,
                                                        sizeof out);
        EXPECT_EQ(std::string(out), c.want) << c.program;
    }
    // Without a home either: the program's own folder.
    char out[4096];
    velmora::linux_platform::chooseStandaloneFolder("", (temp / "nothing").c_str(), nullptr, out, sizeof out);
    EXPECT_EQ(std::string(out), temp / "nothing");
}

}  // namespace

namespace {

// The sequencer's messages reach the audio thread in order, at the block's start; a full ring
// drops the newest and takes more once drained.
TEST(StandaloneMidiRing, KeepsOrderAndDropsWhenFull) {
    using velmora::linux_platform::DriverMidiEvent;
    using velmora::linux_platform::MidiRing;
    auto ring = std::make_unique<MidiRing>();
    for (uint32_t i = 0; i < MidiRing::kSize; ++i) {
        // Spreads the running number over two data bytes so that each message can be told apart:
        // 300 becomes 44 and 2, and 44 | (2 << 7) is 300 again below.
        const uint8_t m[3] = {0x90, uint8_t(i & 0x7F), uint8_t(i >> 7)};
        ASSERT_TRUE(ring->push(m));
    }
    const uint8_t extra[3] = {0x80, 1, 0};
    // Exactly kSize messages fit; the next one is refused, and the check after draining shows that
    // the stored ones were not overwritten.
    EXPECT_FALSE(ring->push(extra));
    std::vector<DriverMidiEvent> events(MidiRing::kSize);
    EXPECT_EQ(ring->drain(events.data(), 100), 100);  // as many as the block takes
    // Asks for more than is left, so the count returned is the remainder. That remainder is also
    // what keeps the writes from index 100 on inside the vector.
    EXPECT_EQ(ring->drain(events.data() + 100, int(MidiRing::kSize)), int(MidiRing::kSize) - 100);
    for (uint32_t i = 0; i < MidiRing::kSize; ++i) {
        EXPECT_EQ(events[i].frame, 0);
        EXPECT_EQ(events[i].bytes[1] | (events[i].bytes[2] << 7), int(i));
    }
    // Draining made room again. The single event that comes out proves that the earlier refused
    // push left nothing behind.
    EXPECT_TRUE(ring->push(extra));
    EXPECT_EQ(ring->drain(events.data(), 10), 1);
    EXPECT_EQ(events[0].bytes[0], 0x80);
}

}  // namespace
