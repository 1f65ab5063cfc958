// What velmora-render writes to: outputs that are not new files (devices, FIFOs, directories,
// sockets), outputs that are one of its inputs, and WAV files beyond the WAV format's size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>

#include "tests/tools/test_support.h"
#include "tools/midi/smf_writer.h"
#include "tools/render/audio_format.h"
#include "tools/render/pending_file.h"
#include "tools/render/sound_file_writer.h"

namespace {

using namespace toolstest;

const std::string kTool = RENDER_TOOL_PATH;
const std::string kProbe = PROBE_PLUGIN_PATH;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t typeOf(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? (s.st_mode & S_IFMT) : 0;
}

class RenderOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        // A quarter of a second at 8 kHz: a WAV small enough for any pipe's buffer.
        velmora::midi::saveSmf(songWith({noteOn(0, 60), noteOff(240, 60)}, {}, 240), dir.file("song.mid"));
        std::filesystem::copy_file(kProbe, dir.file("plug.so"));
    }
    RunResult render(const std::string& output, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"-P", dir.file("plug.so"), "-r", "8000", "-t", "0", "-f", "wav16",
                                         dir.file("song.mid"), "-o", output};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(kTool, args);
    }

    TempFolder dir;
};

// A device has no name to take a format from: without -f it gets the default, while a file
// whose name says nothing is still a usage error.
TEST_F(RenderOutputs, ADeviceWithoutAFormatTakesTheDefault) {
    const std::vector<std::string> common = {"-P", dir.file("plug.so"), "-r", "8000", "-t", "0", dir.file("song.mid"), "-o"};
    auto with = [&](const std::string& output) {
        std::vector<std::string> args = common;
        args.push_back(output);
        return run(kTool, args);
    };
    const RunResult toNull = with("/dev/null");
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    const RunResult unnamed = with(dir.file("take.audio"));
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_NE(unnamed.err.find("cannot tell the audio format"), std::string::npos) << unnamed.err;
}

TEST_F(RenderOutputs, OutputsThatAreNotNewFilesAreWrittenInPlaceOrRefused) {
    const bool root = geteuid() == 0;
    struct Case {
        std::string name;
        std::function<std::string()> make;  // makes the output, returns its path; empty to skip
        int exitCode;
        std::string message;  // in the standard error
    };
    const std::string song = dir.file("song.mid");
    const Case cases[] = {
        {"/dev/null", [] { return std::string("/dev/null"); }, 0, ""},
        {"a character device made here",
         [&]() -> std::string {
             if (!root) return "";
             const std::string node = dir.file("null-node");
             return mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? node : "";
         },
         0, ""},
        {"a block device",
         [&]() -> std::string {
             if (!root) return "";
             const std::string node = dir.file("block-node");
             return mknod(node.c_str(), S_IFBLK | 0600, makedev(7, 250)) == 0 ? node : "";
         },
         2, "is a block device"},
        {"/dev/full, which fails every write", [] { return std::string("/dev/full"); }, 1, "cannot write /dev/full: No space left on device"},
        {"a directory",
         [&] {
             std::filesystem::create_directory(dir.file("folder"));
             return dir.file("folder");
         },
         2, "is a directory"},
        {"a socket",
         [&]() -> std::string {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = dir.file("sock");
             if (path.size() >= sizeof address.sun_path) return "";
             std::strcpy(address.sun_path, path.c_str());
             const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             close(fd);
             return bound ? path : "";
         },
         2, "is a socket"},
        {"a FIFO nobody reads",
         [&] {
             mkfifo(dir.file("lonely-fifo").c_str(), 0644);
             return dir.file("lonely-fifo");
         },
         1, "nothing reads from the FIFO"},
        {"the plug-in", [&] { return dir.file("plug.so"); }, 2, "is the plug-in"},
        {"the plug-in by another spelling", [&] { return dir.path() + "/./folder2/../plug.so"; }, 2, "is the plug-in"},
        {"a hard link to the song",
         [&] {
             std::filesystem::create_hard_link(song, dir.file("linked.wav"));
             return dir.file("linked.wav");
         },
         2, "is the song"},
        {"a symbolic link to the song",
         [&] {
             std::filesystem::create_symlink(song, dir.file("symlinked.wav"));
             return dir.file("symlinked.wav");
         },
         2, "is the song"},
    };
    std::filesystem::create_directory(dir.file("folder2"));
    const std::string pluginBytes = slurp(dir.file("plug.so")), songBytes = slurp(song);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = c.make();
        if (output.empty()) {
            std::printf("skipped: %s (needs root)\n", c.name.c_str());
            continue;
        }
        const mode_t before = typeOf(output);
        const std::vector<std::string> entries = dir.entries();
        const RunResult r = render(output);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (!c.message.empty()) EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.exitCode == 2) EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;  // one line and the hint
        EXPECT_EQ(typeOf(output), before);  // nothing renamed over it
        EXPECT_EQ(dir.entries(), entries);  // and no file left behind
        EXPECT_EQ(slurp(dir.file("plug.so")), pluginBytes);
        EXPECT_EQ(slurp(song), songBytes);
    }
}

// A FIFO gets what a regular file gets, sample for sample, in every format and with
// --normalise (held until the render is complete, then written); only what a stream cannot go
// back for is left out: a WAV's sizes are marked unknown, a FLAC has no length.
TEST_F(RenderOutputs, AFifoWithItsReaderWaitingGetsTheSamplesOfAFile) {
    struct Case {
        std::string format;
        std::vector<std::string> extra;
    };
    const Case cases[] = {{"wav16", {}}, {"wav24", {}}, {"wav32f", {}}, {"flac24", {}}, {"wav24", {"-n"}}, {"flac16", {"-n=-3"}}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + (c.extra.empty() ? "" : " " + c.extra[0]));
        std::vector<std::string> extra = {"-f", c.format};
        extra.insert(extra.end(), c.extra.begin(), c.extra.end());
        const std::string fifo = dir.file("fifo" + std::to_string(++k));
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        // Opened without blocking, and with room for the whole file, so the test cannot hang.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        fcntl(reader, F_SETPIPE_SZ, 1 << 20);
        const RunResult r = render(fifo, extra);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string bytes;
        char chunk[4096];
        for (ssize_t n; (n = read(reader, chunk, sizeof chunk)) > 0;) bytes.append(chunk, std::size_t(n));
        close(reader);
        EXPECT_EQ(typeOf(fifo), S_IFIFO);
        const bool wav = c.format.rfind("wav", 0) == 0;
        if (wav) {
            ASSERT_GT(bytes.size(), 44u);
            EXPECT_EQ(bytes.substr(0, 4), "RIFF");
            EXPECT_EQ(bytes.substr(4, 4), "\xff\xff\xff\xff");
            EXPECT_EQ(bytes.substr(8, 4), "WAVE");
            EXPECT_EQ(bytes.find("data\xff\xff\xff\xff"), c.format == "wav32f" ? 38u : 36u);
        }
        const std::string streamed = dir.file("streamed" + std::to_string(k));
        writeBytes(streamed, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        const std::string plain = dir.file("plain" + std::to_string(k) + (wav ? ".wav" : ".flac"));
        ASSERT_EQ(render(plain, extra).exitCode, 0);
        const SoundFile a = readSound(streamed), b = readSound(plain);
        EXPECT_EQ(a.format, b.format);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_GT(b.peak(), 0.0f);
        EXPECT_EQ(a.samples, b.samples);
    }
}

// Reads a FIFO's first `size` bytes (waiting up to a minute, against a hang).
std::string readHead(int reader, std::size_t size) {
    std::string head;
    pollfd wait{reader, POLLIN, 0};
    for (int tries = 0; head.size() < size && tries < 600; ++tries) {
        if (poll(&wait, 1, 100) <= 0) continue;
        char chunk[256];
        const ssize_t n = read(reader, chunk, std::min(sizeof chunk, size - head.size()));
        if (n > 0) head.append(chunk, std::size_t(n));
    }
    return head;
}

// Devices and FIFOs get the render as it goes, with no scratch file (TMPDIR names no folder
// here): /dev/full fails at the first write; a FIFO's reader has the header while an hour-long
// song is still rendering, and when it goes away the render fails at its next write with a
// message and status 1 rather than rendering on; a reader that stops reading leaves the render
// waiting, and Ctrl-C still ends it.
TEST_F(RenderOutputs, DevicesAndFifosGetTheRenderAsItGoes) {
    constexpr uint64_t kHourTicks = 3600 * 2 * 480;  // 120 beats per minute
    velmora::midi::saveSmf(songWith({noteOn(0, 60), noteOff(kHourTicks, 60)}, {}, kHourTicks), dir.file("hour.mid"));
    auto renderHour = [&](const std::string& output, const std::function<void(pid_t)>& whileRunning = {}) {
        return run("/usr/bin/env", {"TMPDIR=" + dir.file("no-such-folder"), kTool, "-P", dir.file("plug.so"), "-r", "8000",
                                    "-f", "wav16", dir.file("hour.mid"), "-o", output},
                   whileRunning);
    };

    const RunResult full = renderHour("/dev/full");
    EXPECT_EQ(full.exitCode, 1) << full.err;
    EXPECT_EQ(full.err, "velmora-render: cannot write /dev/full: No space left on device\n");

    for (const bool readerLeaves : {true, false}) {
        SCOPED_TRACE(readerLeaves ? "the reader leaves" : "the reader stops reading; Ctrl-C");
        const std::string fifo = dir.file(readerLeaves ? "fifo" : "stalled-fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        std::string head;
        const RunResult r = renderHour(fifo, [&](pid_t pid) {
            head = readHead(reader, 44);
            if (readerLeaves)
                close(reader);
            else
                kill(pid, SIGINT);  // the reader stays, reading nothing more
        });
        if (!readerLeaves) close(reader);
        EXPECT_EQ(head.substr(0, 4), "RIFF");
        if (readerLeaves) {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_NE(r.err.find("cannot write " + fifo + ": Broken pipe"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.exitCode, 130) << r.err;
        }
    }
}

// Into a pipe on standard output the audio goes alone: the closing line goes to standard error.
TEST_F(RenderOutputs, StandardOutputIntoAPipeGetsOnlyTheAudio) {
    const std::string piped = dir.file("piped"), plain = dir.file("plain.wav");
    const RunResult r = run("/bin/sh", {"-c", "\"$0\" -P \"$1\" -r 8000 -t 0 -f wav16 \"$2\" -o /dev/stdout | cat > \"$3\"",
                                        kTool, dir.file("plug.so"), dir.file("song.mid"), piped});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Wrote /dev/stdout: "), std::string::npos) << r.err;
    ASSERT_EQ(render(plain).exitCode, 0);
    const std::string bytes = slurp(piped);
    EXPECT_EQ(bytes.substr(44), slurp(plain).substr(44));  // a 16-bit WAV's header is 44 bytes in both
}

TEST_F(RenderOutputs, TheEditorPictureIsGuardedLikeTheAudio) {
    const std::string plugin = dir.file("plug.so"), bytes = slurp(plugin);
    const RunResult onPlugin = run(kTool, {"-P", plugin, "--editor-png", plugin});
    EXPECT_EQ(onPlugin.exitCode, 2);
    EXPECT_NE(onPlugin.err.find("is the plug-in"), std::string::npos) << onPlugin.err;
    EXPECT_EQ(slurp(plugin), bytes);
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(run(kTool, {"--editor-png", dir.file("folder")}).exitCode, 2);

    // Velmora's own picture, into a device and into a file.
    const RunResult toNull = run(kTool, {"--editor-png", "/dev/null"});
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    EXPECT_EQ(typeOf("/dev/null"), S_IFCHR);
    const RunResult toFile = run(kTool, {"--editor-png", dir.file("editor.png")});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(slurp(dir.file("editor.png")).substr(1, 3), "PNG");
}

TEST_F(RenderOutputs, TheEditorPictureAtAZoom) {
    // Width and height from the PNG's header.
    auto size = [](const std::string& png) {
        auto word = [&](size_t at) {
            return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
        };
        return png.size() >= 24 ? std::make_pair(word(16), word(20)) : std::make_pair(0u, 0u);
    };
    const std::pair<const char*, std::pair<uint32_t, uint32_t>> cases[] = {
        {"1", {647, 429}}, {"1.5", {970, 643}}, {"2", {1294, 858}}, {"200%", {1294, 858}}};
    for (const auto& [zoom, expected] : cases) {
        const RunResult r = run(kTool, {"--editor-png", dir.file("zoomed.png"), "--zoom", zoom});
        ASSERT_EQ(r.exitCode, 0) << zoom << ": " << r.err;
        EXPECT_EQ(size(slurp(dir.file("zoomed.png"))), expected) << zoom;
    }
    const RunResult bad = run(kTool, {"--editor-png", dir.file("bad.png"), "--zoom", "3"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--zoom takes 1, 1.5 or 2"), std::string::npos) << bad.err;
}

// A render that might pass the WAV format's limit is opened as RF64, which libsndfile closes
// as RF64 past 4 GiB and below it downgrades to an extensible WAV (read back as WAVEX); any
// other stays a plain WAV, and a plain WAV refuses to pass
// the limit rather than wrap its sizes. The limit is lowered here to a few kilobytes.
TEST(SoundFileWriter, WavRendersThatMightPassTheLimitBecomeRf64) {
    using velmora::render::AudioFormat;
    using velmora::render::SoundFileWriter;
    constexpr int64_t kLimit = 4096 + 8000;  // header room and 8000 bytes of samples
    struct Case {
        const char* format;
        int64_t mostFrames;  // the render's bound: stereo frames
        int major;
    };
    const Case cases[] = {
        {"wav16", 2000, SF_FORMAT_WAV},   // 8000 bytes: fits
        {"wav16", 2001, SF_FORMAT_RF64},
        {"wav24", 1333, SF_FORMAT_WAV},
        {"wav24", 1334, SF_FORMAT_RF64},
        {"wav32f", 1001, SF_FORMAT_RF64},
        {"flac24", 1000000, SF_FORMAT_FLAC},  // FLAC holds any length by itself
    };
    TempFolder dir;
    std::vector<float> samples(2 * 1000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 200) / 400.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.mostFrames) + " frames");
        const AudioFormat format = velmora::render::formatByName(c.format);
        EXPECT_EQ(SoundFileWriter::openedFormat(format, 2, c.mostFrames, kLimit) & SF_FORMAT_TYPEMASK, c.major);
        EXPECT_EQ(SoundFileWriter::openedFormat(format, 2, c.mostFrames) & SF_FORMAT_TYPEMASK,
                  c.major == SF_FORMAT_FLAC ? SF_FORMAT_FLAC : SF_FORMAT_WAV);  // at the real limit

        const std::string path = dir.file(std::string(c.format) + ".out");
        velmora::render::PendingFile pending(path);
        SoundFileWriter writer(pending.descriptorForWriter(), path, format, 2, 44100, c.mostFrames,
                               SoundFileWriter::Target::File, kLimit);
        writer.write(samples);
        writer.close();
        pending.commit();
        const SoundFile sound = readSound(path);
        const int readBack = c.major == SF_FORMAT_RF64 ? SF_FORMAT_WAVEX : c.major;
        EXPECT_EQ(sound.format, readBack | (format.sndfileFormat() & SF_FORMAT_SUBMASK));
        ASSERT_EQ(sound.frames, 1000);
        for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(sound.samples[i], samples[i], 1e-4) << i;
    }

    // A plain WAV given a wrong bound stops at the limit instead of wrapping its sizes.
    const std::string path = dir.file("wrapped.wav");
    velmora::render::PendingFile pending(path);
    SoundFileWriter writer(pending.descriptorForWriter(), path, velmora::render::formatByName("wav16"), 2, 44100, 1000,
                           SoundFileWriter::Target::File, kLimit);
    writer.write(samples);
    writer.write(std::span<const float>(samples).first(2000));
    EXPECT_THROW(writer.write(std::span<const float>(samples).first(2)), std::runtime_error);
}

}  // namespace
