// Renders that may not fit: the output at its largest, and the scratch file of --normalise,
// against the free space of their folders, which a fake tells here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>

#include "tests/tools/test_support.h"
#include "tools/midi/smf_writer.h"
#include "tools/render/audio_format.h"
#include "tools/render/options.h"
#include "tools/render/render_job.h"
#include "tools/render/scratch_audio.h"
#include "tools/render/sound_file_writer.h"
#include "tools/render/space_check.h"

namespace {

using namespace toolstest;
using namespace velmora::render;

constexpr int kChannels = 3;        // the probe's outputs
constexpr int64_t kFrames = 2000;   // a quarter of a second at 8 kHz, no tail

// Calls runRender in this process rather than starting the tool, so that a fake free-space query
// can be handed in and the folders it was asked about checked afterwards.
class RenderSpace : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::midi::saveSmf(songWith({noteOn(0, 60), noteOff(240, 60)}, {}, 240), dir.file("song.mid"));
        // The stream writes to a buffer it allocates itself; errText_ and errSize_ are only up to
        // date after a flush or a close.
        err_ = open_memstream(&errText_, &errSize_);
        out_ = std::fopen("/dev/null", "w");
    }
    void TearDown() override {
        // Closing comes before freeing: fclose may still write to the buffer and move it, and the
        // buffer is left for the caller to free.
        std::fclose(err_);
        std::free(errText_);
        std::fclose(out_);
    }

    Options options(const std::string& output) const {
        Options o;
        o.midiPath = dir.file("song.mid");
        o.outputPath = output;
        o.pluginPath = PROBE_PLUGIN_PATH;
        o.sampleRate = 8000;
        o.maxTailSeconds = 0;
        o.format = "wav16";
        return o;
    }
    // Renders with every folder on one file system of `freeBytes`; returns the usage error's
    // text, empty when the render went through.
    std::string render(const Options& o, int64_t freeBytes) {
        // Starts afresh, so that a test rendering several times sees only the last render's
        // queries.
        asked.clear();
        const FreeSpaceQuery fake = [&](const std::string& folder) -> std::optional<FolderSpace> {
            asked.push_back(folder);
            // A negative amount stands for a file system that cannot tell its free space.
            if (freeBytes < 0) return std::nullopt;
            // The same file system number for every folder makes the needs of output and scratch
            // file add up.
            return FolderSpace{1, freeBytes};
        };
        const std::atomic<bool> interrupted{false};
        try {
            // Only a usage error becomes text; any other exception leaves this helper and fails
            // the test, so an empty result does mean that runRender returned.
            runRender(o, interrupted, {out_, err_}, fake);
        } catch (const UsageError& error) {
            return error.what();
        }
        return "";
    }
    std::string errors() {
        // Without the flush the pointer and size could lag behind what has been printed.
        std::fflush(err_);
        return std::string(errText_, errSize_);
    }

    TempFolder dir;
    std::vector<std::string> asked;

private:
    std::FILE* err_ = nullptr;
    std::FILE* out_ = nullptr;
    char* errText_ = nullptr;
    std::size_t errSize_ = 0;
};

TEST_F(RenderSpace, ARenderThatMayNotFitIsRefusedBeforeAnyFileIsMade) {
    const int64_t output = SoundFileWriter::mostBytes(formatByName("wav16"), kChannels, kFrames);
    const int64_t scratch = ScratchAudio::bytesFor(kChannels, kFrames);
    // 2000 frames * 3 channels * 2 bytes + 4096 for the header = 16096 bytes, the 16.1 kB of the
    // messages below.
    ASSERT_EQ(output, kFrames * kChannels * 2 + 4096);
    struct Case {
        const char* name;
        bool normalise;
        int64_t freeBytes;  // -1: the space cannot be told
        std::string refusal;  // empty: renders
    };
    const std::string out = dir.file("out.wav");
    // The limits are tested to the byte: a need equal to the free space passes, one byte less is
    // refused. The free figure is expected rounded down: 16095 bytes read as 16.0 kB, so a refusal
    // does not show two equal numbers.
    const Case cases[] = {
        {"just enough", false, output, ""},
        {"a byte short", false, output - 1, "the output " + out + " may take up to 16.1 kB, but only 16.0 kB are free in " + dir.path()},
        {"nearly full", false, 1000, "only 1.0 kB are free in " + dir.path()},
        {"the space cannot be told", false, -1, ""},
        {"room for the output, not for the scratch file beside it", true, output + scratch - 1,
         "the output " + out + " (16.1 kB) and the scratch file of --normalise (24.0 kB) may take up to 40.1 kB "
         "together, but only 40.0 kB are free in " + dir.path()},
        {"room for both", true, output + scratch, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o = options(out);
        if (c.normalise) o.normaliseDbfs = -1.0;
        const std::vector<std::string> before = dir.entries();
        const std::string refusal = render(o, c.freeBytes);
        // One query for each file needed, both for the same folder; the query is made even when
        // its answer is unknown.
        EXPECT_EQ(asked, std::vector<std::string>(c.normalise ? 2 : 1, dir.path()));
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(readSound(out).frames, kFrames);
            // Otherwise the next case would start with this output in its folder, and could read
            // it back in place of its own.
            std::filesystem::remove(out);
            continue;
        }
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        // A quarter of a second is shown as 0:00:01, so the length is rounded up to whole seconds.
        EXPECT_NE(refusal.find("a render of up to 0:00:01 (with the longest tail) at 8000 Hz, 3 channels, 16-bit WAV"),
                  std::string::npos) << refusal;
        EXPECT_NE(refusal.find("give --force to try anyway"), std::string::npos) << refusal;
        EXPECT_EQ(dir.entries(), before);
    }
}

TEST_F(RenderSpace, ForceRendersAnywayAndSaysSo) {
    Options o = options(dir.file("out.wav"));
    o.force = true;
    EXPECT_EQ(render(o, 1000), "");
    EXPECT_EQ(readSound(dir.file("out.wav")).frames, kFrames);
    EXPECT_NE(errors().find("warning: a render of up to"), std::string::npos) << errors();
    EXPECT_NE(errors().find("rendering anyway (--force)"), std::string::npos) << errors();
}

// A device takes no room; the scratch file of --normalise for it goes to the temporary folder.
TEST_F(RenderSpace, ADeviceCountsOnlyTheScratchFileInTheTemporaryFolder) {
    // With no free byte at all this still renders, and the empty list shows that no folder was
    // even asked about.
    EXPECT_EQ(render(options("/dev/null"), 0), "");
    EXPECT_TRUE(asked.empty());
    Options o = options("/dev/null");
    o.normaliseDbfs = -1.0;
    const std::string refusal = render(o, 1000);
    EXPECT_EQ(asked, std::vector<std::string>{std::filesystem::temp_directory_path().string()});
    EXPECT_NE(refusal.find("the scratch file of --normalise may take up to 24.0 kB, but only 1.0 kB are free in " +
                           std::filesystem::temp_directory_path().string()),
              std::string::npos) << refusal;
}

TEST(SpaceShortfall, AddsUpNeedsOnOneFileSystemOnly) {
    const FreeSpaceQuery twoDisks = [](const std::string& folder) -> std::optional<FolderSpace> {
        return folder == "/a" ? FolderSpace{1, 100} : FolderSpace{2, 1000};
    };
    // Each need fills its own disk exactly; added together, 1100 bytes would fit on neither.
    EXPECT_EQ(spaceShortfall({{"x", "/a", 100}, {"y", "/b", 1000}}, twoDisks), "");
    // On /a each need fits alone but 60 + 60 = 120 exceeds 100, so they share one message; z fails
    // by itself on /b and follows after a semicolon.
    EXPECT_EQ(spaceShortfall({{"x", "/a", 60}, {"y", "/a", 60}, {"z", "/b", 2000}}, twoDisks),
              "x (60 bytes) and y (60 bytes) may take up to 120 bytes together, but only 100 bytes are free in /a; "
              "z may take up to 2.0 kB, but only 1.0 kB are free in /b");
    // The case that started it: a 23-hour song at 384 kHz in 32-bit float, with a 10-second tail.
    const int64_t frames = int64_t(23 * 3600 + 10) * 384000;
    // 82810 s * 384000 = 31,799,040,000 frames, at 2 channels of 4 bytes about 254.39 GB; the
    // product needs 64-bit arithmetic throughout.
    EXPECT_EQ(byteSize(SoundFileWriter::mostBytes(formatByName("wav32f"), 2, frames)), "254.4 GB");
}

}  // namespace
