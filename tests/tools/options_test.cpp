// velmora-render's command line and the audio formats it names.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <functional>
#include <tuple>

#include "tools/render/audio_format.h"
#include "tools/render/options.h"

namespace {

using velmora::render::AudioFormat;
using velmora::render::Options;
using velmora::render::UsageError;

// Drives the command-line parser and the format chooser from tables, mostly without touching a
// file or a plug-in. A helper turns a list of words into an argv; accepted lines are paired with a
// check of the resulting Options, refused ones with a piece of the UsageError message. The format
// tests compare libsndfile format codes, first from a path or a name alone, then from both
// together.
Options parse(std::vector<std::string> args) {
    // This must come before the pointers are taken, since inserting moves the strings and may
    // reallocate the vector.
    args.insert(args.begin(), "velmora-render");
    std::vector<char*> argv;
    // The pointers lead into the local strings, which die on return, so Options has to hold its
    // own copies of whatever the checks read later.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The count is taken from args, not argv, because argv has the closing null pointer as one
    // element more.
    return velmora::render::parseOptions(int(args.size()), argv.data());
}

// A line that must parse, with a check that looks only at the fields this line is about.
struct GoodLine {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(Options, ReadWhatTheyAreGiven) {
    const GoodLine lines[] = {
        {{"song.mid"},
         [](const Options& o) {
             // A song alone leaves everything else at its default, so these expectations pin the
             // defaults.
             EXPECT_EQ(o.midiPath, "song.mid");
             EXPECT_EQ(o.outputPath, "");
             EXPECT_EQ(o.sampleRate, 44100);
             EXPECT_EQ(o.blockSize, 512);
             EXPECT_DOUBLE_EQ(o.maxTailSeconds, 10.0);
             EXPECT_FALSE(o.normaliseDbfs);
             EXPECT_FALSE(o.program);
             EXPECT_FALSE(o.force);
         }},
        {{"-o", "out.flac", "-f", "wav16", "song.mid", "-P", "/x/y.so"},
         [](const Options& o) {
             // The parser keeps a format and a file name that disagree; refusing such a pair is
             // left to chooseFormat. The song may also stand between options.
             EXPECT_EQ(o.outputPath, "out.flac");
             EXPECT_EQ(o.format, "wav16");
             EXPECT_EQ(o.pluginPath, "/x/y.so");
             EXPECT_EQ(o.midiPath, "song.mid");
         }},
        {{"--set", "135=0.5", "-s", "0=1e-3", "--set=1869=-2", "-s", "row 2 filter frequency = 0.25", "song.mid"},
         [](const Options& o) {
             // Names, and whether a value suits its parameter, are checked once the plug-in is loaded.
             ASSERT_EQ(o.settings.size(), 4u);
             // Settings keep the order they were given in. In --set=1869=-2 the first equals sign
             // ends the option's name and the second splits target 1869 from value -2.
             EXPECT_EQ(o.settings[0].target, "135");
             EXPECT_DOUBLE_EQ(o.settings[0].value, 0.5);
             EXPECT_DOUBLE_EQ(o.settings[1].value, 0.001);
             EXPECT_EQ(o.settings[2].target, "1869");
             EXPECT_DOUBLE_EQ(o.settings[2].value, -2.0);
             // The spaces around the equals sign are not part of the name, while those inside it
             // are kept.
             EXPECT_EQ(o.settings[3].target, "row 2 filter frequency");
             EXPECT_DOUBLE_EQ(o.settings[3].value, 0.25);
         }},
        {{"--normalise", "song.mid"}, [](const Options& o) { EXPECT_EQ(o.normaliseDbfs, -1.0); }},
        {{"--normalize=-3", "song.mid"}, [](const Options& o) { EXPECT_EQ(o.normaliseDbfs, -3.0); }},
        {{"-n-6", "song.mid"}, [](const Options& o) { EXPECT_EQ(o.normaliseDbfs, -6.0); }},
        {{"-n=-3", "song.mid"}, [](const Options& o) { EXPECT_EQ(o.normaliseDbfs, -3.0); }},
        {{"--force", "song.mid"}, [](const Options& o) { EXPECT_TRUE(o.force); }},
        {{"--list-params", "--all"}, [](const Options& o) { EXPECT_TRUE(o.listParams && o.listAll); }},
        {{"--rate", "48000", "--block=64", "--tail", "2.5", "song.mid"},
         [](const Options& o) {
             EXPECT_EQ(o.sampleRate, 48000);
             EXPECT_EQ(o.blockSize, 64);
             EXPECT_DOUBLE_EQ(o.maxTailSeconds, 2.5);
         }},
        {{"--program", "LP Filter", "song.mid"}, [](const Options& o) { EXPECT_EQ(o.program, "LP Filter"); }},
        {{"--", "-odd name.mid"}, [](const Options& o) { EXPECT_EQ(o.midiPath, "-odd name.mid"); }},
        {{"--list-programs"}, [](const Options& o) { EXPECT_TRUE(o.listPrograms); }},
        {{"--help", "extra", "args"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
    };
    for (const GoodLine& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line.args));
        Options options;
        // Options is declared outside the macro so that the check can still use it. A refused line
        // ends the test here, as there would be nothing to check.
        ASSERT_NO_THROW(options = parse(line.args));
        line.check(options);
    }
}

TEST(Options, RefuseWhatTheyCannotFollow) {
    // Each message is only a fragment to be found in the full text. The 44.1k line wants the
    // rejected value quoted back; nan is refused although number parsers commonly read it.
    const std::pair<std::vector<std::string>, const char*> lines[] = {
        {{}, "no MIDI file given"},
        {{"a.mid", "b.mid"}, "one MIDI file at a time"},
        {{"--rate", "1000", "s.mid"}, "--rate takes a whole number from 8000 to 384000"},
        {{"--rate", "44.1k", "s.mid"}, "not \"44.1k\""},
        {{"--block", "0", "s.mid"}, "--block takes a whole number from 1"},
        {{"--tail", "-1", "s.mid"}, "--tail takes seconds"},
        {{"--set", "135", "s.mid"}, "PARAMETER=VALUE"},
        {{"--set", " =1", "s.mid"}, "PARAMETER=VALUE"},
        {{"--set", "3=abc", "s.mid"}, "--set takes a number"},
        {{"--set", "3=nan", "s.mid"}, "--set takes a number"},
        {{"--normalise=3", "s.mid"}, "from -60 to 0 dBFS"},
        {{"--bogus", "s.mid"}, "unknown option --bogus"},
        {{"-x", "s.mid"}, "unknown option -x"},
        {{"s.mid", "-o"}, "-o needs a value"},
    };
    for (const auto& [args, message] : lines) {
        SCOPED_TRACE(testing::PrintToString(args));
        try {
            // EXPECT_THROW would not show the message, hence the explicit try. Returning normally
            // is the failure, and an exception of another type passes the handler and fails the
            // test too.
            parse(args);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(Options, PutTheOutputBesideTheSong) {
    // The directory stays and the extension is replaced; a name without one gets .wav appended.
    EXPECT_EQ(velmora::render::defaultOutputPath("music/song.mid"), "music/song.wav");
    EXPECT_EQ(velmora::render::defaultOutputPath("song"), "song.wav");
}

TEST(AudioFormats, ComeFromTheNameOrTheOption) {
    // Case is ignored, a dot in a directory name does not count as an extension, and a path alone
    // gives 24 bits for both kinds.
    const std::pair<const char*, int> byPath[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"dir.x/B.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"c.wave", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"d.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
    };
    for (const auto& [path, format] : byPath) EXPECT_EQ(velmora::render::formatForPath(path).sndfileFormat(), format) << path;
    // Only the last extension counts, so f.wav.gz is not taken for a WAV file.
    for (const char* path : {"e.mp3", "noextension", "f.wav.gz"})
        EXPECT_THROW(velmora::render::formatForPath(path), UsageError) << path;

    const std::pair<const char*, int> byName[] = {
        {"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16},   {"WAV24", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"wav32f", SF_FORMAT_WAV | SF_FORMAT_FLOAT},   {"flac16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"flac24", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
    };
    for (const auto& [name, format] : byName) EXPECT_EQ(velmora::render::formatByName(name).sndfileFormat(), format) << name;
    // FLAC stores integer samples only, so there is no float variant to name.
    EXPECT_THROW(velmora::render::formatByName("flac32f"), UsageError);
    EXPECT_EQ(velmora::render::formatByName("wav32f").description(), "32-bit float WAV");
}

TEST(AudioFormats, AFormatGivenMustNotContradictTheName) {
    using velmora::render::chooseFormat;
    // Where both are given the option sets the sample format: wav16 with x.wav gives 16 bits,
    // although the path alone would give 24.
    const std::tuple<const char*, const char*, int> agree[] = {
        {"wav16", "x.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"flac16", "x.FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"flac24", "/dev/null", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},  // a name of no audio kind takes any
        {"wav32f", "out.raw", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    for (const auto& [name, path, format] : agree) EXPECT_EQ(chooseFormat(std::string(name), path).sndfileFormat(), format) << path;
    EXPECT_EQ(chooseFormat(std::nullopt, "y.flac").sndfileFormat(), SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    // A clash is refused in both directions, FLAC into a .wav name and WAV into a .flac name.
    for (const auto& [name, path] : {std::pair{"flac16", "x.wav"}, {"wav24", "x.flac"}}) {
        try {
            chooseFormat(std::string(name), path);
            ADD_FAILURE() << name << " accepted for " << path;
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find("is named for"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
