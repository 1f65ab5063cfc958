// The WAV and AIFF readers through loadSample: every supported format, the conversions to
// the slot's form, odd but valid files, and a table of broken ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "samples/extended_float.h"
#include "samples/file_error_text.h"
#include "samples/sample_loader.h"
#include "samples/sample_texts.h"
#include "tests/samples/sample_file_builder.h"

namespace velmora {
namespace {

using namespace fixtures;

// The slot's sample bytes without the zero tail, which lies beyond dataSize and is checked
// separately.
Bytes dataOf(const SampleSlot& slot) { return Bytes(slot.data, slot.data + slot.dataSize); }

// Aiff and Aifc share one builder and differ in the compression type handed to it.
enum class Kind { Wave, Aiff, Aifc };

// Three formats, four depths and two channel counts make 24 files, each loaded into a fresh slot
// so that no field can carry over from the file before.
TEST(SampleReaders, EveryDepthAndChannelCountOfEveryFormat) {
    TempFolder folder;
    for (Kind kind : {Kind::Wave, Kind::Aiff, Kind::Aifc}) {
        for (int bits : {8, 16, 20, 24}) {
            for (int channels : {1, 2}) {
                // Whole bytes per sample, rounded up: 20 bits give 27 / 8 = 3, the same as 24
                // bits.
                const int bytes = (bits + 7) / 8;
                // 37 frames give mono data of odd size, 37 bytes at 8 bits and 111 at three bytes
                // per sample, so sound chunks of odd length are read as well.
                const std::vector<int32_t> values = testValues(bits, size_t(37 * channels), uint32_t(bits + channels));
                std::string name = "f" + std::to_string(bits) + "_" + std::to_string(channels);
                Bytes file;
                if (kind == Kind::Wave) {
                    file = waveFile(uint16_t(channels), 22050, uint16_t(bits), waveSamples(bits, values));
                    name += ".wav";
                } else {
                    // The AIFF-C file carries the type "NONE", the uncompressed one that the
                    // reader accepts; a plain AIFF file gets no type at all.
                    file = aiffFile(int16_t(channels), int16_t(bits), 22050.0, aiffSamples(bits, values),
                                    kind == Kind::Aifc ? "NONE" : nullptr);
                    name += kind == Kind::Aifc ? ".aifc" : ".aif";
                }
                SCOPED_TRACE(name);
                SampleSlot slot;
                ASSERT_TRUE(loadSample(slot, folder.write(name, file).c_str())) << slot.errorText;
                // frameCount counts single samples over both channels as long as the slot is
                // stereo: 37 stereo frames give 74 here. Code that needs a time position must
                // reduce the slot to one channel first or divide by the channel count.
                EXPECT_EQ(slot.frameCount, values.size());
                EXPECT_EQ(slot.channels, channels);
                EXPECT_EQ(slot.bitsPerSample, bits);
                EXPECT_EQ(slot.bytesPerSample, bytes);
                // The gain is 2^(1 - bits), which brings full scale to 1: 1/128 for 8 bits and
                // 1/32768 for 16. It follows the real depth, so 20-bit samples get 2^-19 although
                // they take three bytes.
                EXPECT_EQ(slot.gain, std::ldexp(1.0, 1 - bits));
                EXPECT_EQ(slot.sampleRate, 22050.0);
                EXPECT_EQ(slot.dataSize, values.size() * size_t(bytes));
                EXPECT_EQ(dataOf(slot), slotSamples(bits, values));
                // The buffer is larger than dataSize by this tail. Its zeros are what a reader
                // finds as the partner of the last frame, so the bytes must be both allocated and
                // cleared.
                for (uint32_t i = 0; i < kSampleTailBytes; ++i) EXPECT_EQ(slot.data[slot.dataSize + i], 0) << i;
                EXPECT_FALSE(slot.file.isOpen());
            }
        }
    }
}

// Byte-exact conversions, the last sample of the data included.
TEST(SampleReaders, ConvertSamplesToTheSlotForm) {
    struct Case {
        const char* what;
        const char* name;
        Bytes file;
        Bytes expected;
    };
    // The slot holds signed little-endian samples, right-justified in their bytes. An unsigned
    // 8-bit WAV value loses 0x80, so 0xFF becomes 0x7F and 0x00 becomes 0x80. A 20-bit sample sits
    // in the upper bits of three bytes and moves down by four with its sign kept: 00 00 80 is
    // 0x800000, which becomes 0xF80000 and is stored as 00 00 F8. The AIFF bytes 7F FF F0 are
    // 0x7FFFF0, which becomes 0x07FFFF and is stored as FF FF 07.
    const Case cases[] = {
        {"unsigned 8-bit WAV becomes signed", "a.wav", waveFile(1, 8000, 8, {0x80, 0xFF, 0x00}), {0x00, 0x7F, 0x80}},
        {"left-justified 20-bit WAV, last sample the most negative", "b.wav",
         waveFile(1, 8000, 20, {0x00, 0x10, 0x00, 0xF0, 0xFF, 0xFF, 0x00, 0x00, 0x80}),
         {0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xF8}},
        {"AIFF 16-bit is byte-swapped", "c.aif", aiffFile(1, 16, 8000, {0x12, 0x34, 0x80, 0x01}),
         {0x34, 0x12, 0x01, 0x80}},
        {"AIFF 24-bit is byte-swapped", "d.aif", aiffFile(1, 24, 8000, {0x80, 0x00, 0x01}), {0x01, 0x00, 0x80}},
        {"AIFF 20-bit -1 left-justified", "e.aif", aiffFile(1, 20, 8000, {0xFF, 0xFF, 0xF0, 0x7F, 0xFF, 0xF0}),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {"AIFF 8-bit stays signed", "f.aif", aiffFile(1, 8, 8000, {0x80, 0x7F, 0xFF}), {0x80, 0x7F, 0xFF}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleSlot slot;
        ASSERT_TRUE(loadSample(slot, folder.write(c.name, c.file).c_str())) << slot.errorText;
        // Comparing vectors checks the length too, so a byte lost or added at the end fails as
        // well.
        EXPECT_EQ(dataOf(slot), c.expected);
    }
}

// Files that are unusual but valid, with the frame count each must give.
TEST(SampleReaders, ReadOddButValidFiles) {
    // The building blocks below all describe four mono 16-bit samples, so the cases differ in the
    // layout of their chunks and not in their content.
    const Bytes fmt16 = riffChunk("fmt ", waveFormatBody(1, 1, 44100, 16));
    const Bytes pcm = waveSamples(16, {1, -2, 3, -4});
    // Two more bytes after the 16 of the plain format give the 18-byte form, whose last field
    // states that no extra data follows.
    const Bytes fmtWithExtra = riffChunk("fmt ", waveFormatBody(1, 1, 44100, 16) + le16(0));
    const Bytes comm16 = aiffChunk("COMM", commonBody(1, 4, 16, extended80(44100), nullptr));
    // The same four values as pcm, but big-endian, as AIFF stores them.
    const Bytes big = aiffSamples(16, {1, -2, 3, -4});
    struct Case {
        const char* what;
        const char* name;
        Bytes file;
        uint32_t frames;
    };
    // "INFOx" has five bytes, so a reader that forgets the pad byte looks for the data chunk one
    // byte too early. Where COMM promises 1000 frames, the eight bytes in SSND decide: 8 / 2 = 4,
    // and the ANNO text behind them must not be read as sound. The SSND offset of 6 has to be
    // skipped before the first sample. An outer size beyond the file is no error as long as the
    // chunks themselves are whole.
    const Case cases[] = {
        {"LIST chunk of odd size, padded, between fmt and data", "a.wav",
         riffFile("WAVE", fmt16 + riffChunk("LIST", text("INFOx")) + riffChunk("data", pcm)), 4},
        {"data before fmt", "b.wav", riffFile("WAVE", riffChunk("data", pcm) + fmt16), 4},
        {"fmt of 18 bytes", "c.wav", riffFile("WAVE", fmtWithExtra + riffChunk("data", pcm)), 4},
        {"RIFF size beyond the file (as streamed)", "d.wav",
         text("RIFF") + le32(0xFFFFFFFF) + text("WAVE") + fmt16 + riffChunk("data", pcm), 4},
        {"upper-case name goes to the WAV reader", "BELL.WAV", waveFile(1, 44100, 16, pcm), 4},
        {"odd-sized NAME chunk before COMM", "e.aif",
         formFile("AIFF", aiffChunk("NAME", text("bells")) + comm16 + aiffChunk("SSND", soundBody(0, big))), 4},
        {"COMM after SSND", "f.aif", formFile("AIFF", aiffChunk("SSND", soundBody(0, big)) + comm16), 4},
        {"SSND offset skips filler bytes", "g.aif", formFile("AIFF", comm16 + aiffChunk("SSND", soundBody(6, big))), 4},
        {"COMM promises more frames than SSND holds", "h.aif",
         formFile("AIFF", aiffChunk("COMM", commonBody(1, 1000, 16, extended80(44100), nullptr)) +
                              aiffChunk("SSND", soundBody(0, big)) + aiffChunk("ANNO", text("trailing text"))),
         4},
        {"FORM size beyond the file", "i.aif",
         text("FORM") + be32(0x7FFFFFF0) + text("AIFF") + comm16 + aiffChunk("SSND", soundBody(0, big)), 4},
        {"later COMM replaces an earlier one", "j.aif",
         formFile("AIFF", aiffChunk("COMM", commonBody(2, 1, 8, extended80(8000), nullptr)) + comm16 +
                              aiffChunk("SSND", soundBody(0, big))),
         4},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleSlot slot;
        ASSERT_TRUE(loadSample(slot, folder.write(c.name, c.file).c_str())) << slot.errorText;
        EXPECT_EQ(slot.frameCount, c.frames);
        // For the file with two COMM chunks these checks show which one won: the earlier one says
        // 8 bits and two channels.
        EXPECT_EQ(slot.bitsPerSample, 16);
        EXPECT_EQ(slot.channels, 1);
    }
}

TEST(SampleReaders, AiffRateIsTruncatedToWholeHertz) {
    TempFolder folder;
    SampleSlot slot;
    // The fraction .75 tells the two roundings apart: rounding to nearest would give 44101.
    ASSERT_TRUE(loadSample(slot, folder.write("r.aif", aiffFile(1, 16, 44100.75, {0, 1})).c_str()));
    EXPECT_EQ(slot.sampleRate, 44100.0);
}

// Every broken file is refused with its text, and the sample loaded before stays in place.
TEST(SampleReaders, RefuseBrokenFilesAndKeepThePreviousSample) {
    const Bytes fmt16 = riffChunk("fmt ", waveFormatBody(1, 1, 44100, 16));
    // The body without its chunk header, for the case that declares 16 bytes but ends the file
    // after 10 of them.
    const Bytes fmtBody = waveFormatBody(1, 1, 44100, 16);
    const Bytes pcm = waveSamples(16, {1, -2, 3, -4});
    // Builds a well-formed file around the given format fields, so a case can break a single field
    // or shorten the data while the chunks stay intact.
    auto wave = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data) {
        return riffFile("WAVE", riffChunk("fmt ", waveFormatBody(tag, channels, rate, bits)) + riffChunk("data", data));
    };
    const Bytes big = aiffSamples(16, {1, -2, 3, -4});
    // The offset inside SSND is judged twice. An offset of 1000 lies outside a chunk that holds
    // eight sound bytes, which leaves no whole frame. With a declared size of 0xFFFFFFF0 the
    // offset 0xFFFFFF00 lies inside the chunk but beyond the file, which is reported as the end of
    // the file.
    const Bytes ssnd = aiffChunk("SSND", soundBody(0, big));
    // The rate comes as its ten raw bytes, so a case can pass values such as infinity that are not
    // ordinary rates.
    auto comm = [](int16_t channels, uint32_t frames, int16_t bits, const Bytes& rate) {
        return aiffChunk("COMM", commonBody(channels, frames, bits, rate, nullptr));
    };
    const Bytes rate = extended80(44100);
    auto aiff = [&](const Bytes& chunks) { return formFile("AIFF", chunks); };
    // An exponent with all bits set stands for infinity in the 80-bit format.
    const Bytes huge80 = {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};

    struct Case {
        const char* what;
        const char* name;
        Bytes file;
        const char* text;
        // False leaves the file unwritten, so the loader gets a path that leads nowhere.
        bool exists = true;
    };
    // The expected text also fixes which check answers. Zero data bytes, one byte of a 16-bit
    // sample and half a stereo frame all count as no whole frame, while a data chunk larger than
    // the file counts as corruption. The cut sound data declares 2008 bytes, 8 for the header and
    // 1000 * 2 for the samples, but holds eight samples' bytes. 0xFFFFFFFF frames of 2 * 3 bytes
    // do not fit in 32 bits, so the size must be worked out in a wider type or checked before
    // multiplying.
    const Case cases[] = {
        // WAVE
        {"empty file", "a.wav", {}, "Chunk not found before EOF reached"},
        {"not RIFF", "a.wav", text("JUNK") + le32(4) + text("WAVE"), "The file is not a WAVE format file"},
        {"RIFF of form AVI", "a.wav", riffFile("AVI ", fmt16), "The file is not a WAVE format file"},
        {"RIFF header cut in the form type", "a.wav", text("RIFF") + le32(100) + text("WA"),
         "Chunk not found before EOF reached"},
        {"no fmt chunk", "a.wav", riffFile("WAVE", riffChunk("data", pcm)), "Couldn't find WAVE format chunk"},
        {"fmt of 14 bytes", "a.wav", riffFile("WAVE", riffChunk("fmt ", zeros(14)) + riffChunk("data", pcm)),
         "The file is not a PCM WAVE format file"},
        {"fmt cut by the end of the file", "a.wav",
         riffFile("WAVE", text("fmt ") + le32(16) + Bytes(fmtBody.begin(), fmtBody.begin() + 10)),
         "Cannot read format chunk of WAVE file"},
        {"floating-point format", "a.wav", wave(3, 1, 44100, 32, pcm), "The file is not a PCM WAVE format file"},
        {"extensible format", "a.wav", wave(0xFFFE, 2, 44100, 16, pcm), "The file is not a PCM WAVE format file"},
        {"no data chunk", "a.wav", riffFile("WAVE", fmt16), "Chunk not found before EOF reached"},
        {"data claims more than the file holds", "a.wav",
         riffFile("WAVE", fmt16 + riffChunkDeclaring("data", 1000, pcm)), "Corruption found in wave file"},
        {"data claims almost 4 GB", "a.wav", riffFile("WAVE", fmt16 + riffChunkDeclaring("data", 0xFFFFFFF0, pcm)),
         "Corruption found in wave file"},
        {"no channels", "a.wav", wave(1, 0, 44100, 16, pcm), kTextNoChannels},
        {"3 channels", "a.wav", wave(1, 3, 44100, 16, zeros(6)), "Too many channels"},
        {"65535 channels", "a.wav", wave(1, 65535, 44100, 16, pcm), "Too many channels"},
        {"12 bits", "a.wav", wave(1, 1, 44100, 12, pcm), "8, 16, 20, & 24-bit samples only!"},
        {"32 bits", "a.wav", wave(1, 1, 44100, 32, pcm), "8, 16, 20, & 24-bit samples only!"},
        {"0 bits", "a.wav", wave(1, 1, 44100, 0, pcm), "8, 16, 20, & 24-bit samples only!"},
        {"empty data", "a.wav", wave(1, 1, 44100, 16, {}), kTextNoWholeFrame},
        {"half a 16-bit sample", "a.wav", wave(1, 1, 44100, 16, {7}), kTextNoWholeFrame},
        {"one sample of a stereo frame", "a.wav", wave(1, 2, 44100, 16, {1, 2}), kTextNoWholeFrame},
        {"two bytes of a 24-bit sample", "a.wav", wave(1, 1, 44100, 24, {1, 2}), kTextNoWholeFrame},
        {"rate 0", "a.wav", wave(1, 1, 0, 16, pcm), kTextBadSampleRate},
        {"chunk of size 0xFFFFFFFF before fmt", "a.wav",
         riffFile("WAVE", riffChunkDeclaring("JUNK", 0xFFFFFFFF, zeros(4)) + fmt16 + riffChunk("data", pcm)),
         "Couldn't find WAVE format chunk"},
        {"chunk of size 0xFFFFFFFF before data", "a.wav",
         riffFile("WAVE", fmt16 + riffChunkDeclaring("JUNK", 0xFFFFFFFF, zeros(4)) + riffChunk("data", pcm)),
         "Chunk not found before EOF reached"},
        {"odd chunk without its pad byte", "a.wav",
         riffFile("WAVE", fmt16 + riffChunkDeclaring("LIST", 5, text("INFOx")) + riffChunk("data", pcm)),
         "Chunk not found before EOF reached"},
        {"RIFF size that ends before fmt", "a.wav",
         text("RIFF") + le32(4) + text("WAVE") + fmt16 + riffChunk("data", pcm), "Couldn't find WAVE format chunk"},
        {"WAVE named .wave goes to the AIFF reader", "bell.wave", wave(1, 1, 44100, 16, pcm), kTextRiffNotNamedWav},
        // AIFF
        {"empty file", "a.aif", {}, kTextNotSampleFile},
        {"text file", "notes.txt", text("just some words, not a sample"), kTextNotSampleFile},
        {"FORM of another type", "a.aif", formFile("8SVX", ssnd), kTextNotAiffForm},
        {"FORM header cut", "a.aif", text("FORM") + be32(100), kTextNotAiffForm},
        {"FORM size 4", "a.aif", text("FORM") + be32(4) + text("AIFF") + comm(1, 4, 16, rate) + ssnd,
         "Did not find common chunk!"},
        {"no COMM", "a.aif", aiff(ssnd), "Did not find common chunk!"},
        {"no SSND", "a.aif", aiff(comm(1, 4, 16, rate)), "Did not find sound data chunk"},
        {"AIFF-C sowt", "a.aifc",
         formFile("AIFC", aiffChunk("COMM", commonBody(1, 4, 16, rate, "sowt")) + ssnd),
         "compressed AIFF-C files not supported"},
        {"AIFF-C lower-case none", "a.aifc",
         formFile("AIFC", aiffChunk("COMM", commonBody(1, 4, 16, rate, "none")) + ssnd),
         "compressed AIFF-C files not supported"},
        {"AIFF-C COMM ends the file before its compression type", "a.aifc",
         formFile("AIFC", ssnd + aiffChunk("COMM", commonBody(1, 4, 16, rate, nullptr))),
         "bad format: EOF encountered in CC"},
        {"COMM cut by the end of the file", "a.aif",
         aiff(ssnd + text("COMM") + be32(18) + be16(1) + be32(4)), "Did not find common chunk!"},
        {"SSND offset past its chunk", "a.aif",
         aiff(comm(1, 4, 16, rate) + aiffChunk("SSND", be32(1000) + be32(0) + big)), kTextNoWholeFrame},
        {"SSND offset past the end of the file", "a.aif",
         aiff(comm(1, 4, 16, rate) + aiffChunkDeclaring("SSND", 0xFFFFFFF0, be32(0xFFFFFF00) + be32(0) + big)),
         "bad data segment: EOF reached"},
        {"sound data cut by the end of the file", "a.aif",
         aiff(comm(1, 1000, 16, rate) + aiffChunkDeclaring("SSND", 2008, be32(0) + be32(0) + big)),
         "bad data segment: EOF reached"},
        {"SSND header cut", "a.aif", aiff(comm(1, 4, 16, rate) + text("SSND") + be32(8) + be32(0)),
         "Did not find sound data chunk"},
        {"0 frames", "a.aif", aiff(comm(1, 0, 16, rate) + ssnd), kTextNoWholeFrame},
        {"no channels", "a.aif", aiff(comm(0, 4, 16, rate) + ssnd), kTextNoChannels},
        {"negative channels", "a.aif", aiff(comm(-1, 4, 16, rate) + ssnd), kTextNoChannels},
        {"3 channels", "a.aif", aiff(comm(3, 4, 16, rate) + ssnd), "Too many channels"},
        {"12 bits", "a.aif", aiff(comm(1, 4, 12, rate) + ssnd), "8, 16, 20, & 24-bit samples only!"},
        {"negative bits", "a.aif", aiff(comm(1, 4, -16, rate) + ssnd), "8, 16, 20, & 24-bit samples only!"},
        {"rate 0", "a.aif", aiff(comm(1, 4, 16, extended80(0)) + ssnd), kTextBadSampleRate},
        {"rate 0.5", "a.aif", aiff(comm(1, 4, 16, extended80(0.5)) + ssnd), kTextBadSampleRate},
        {"negative rate", "a.aif", aiff(comm(1, 4, 16, extended80(-44100)) + ssnd), kTextBadSampleRate},
        {"infinite rate", "a.aif", aiff(comm(1, 4, 16, huge80) + ssnd), kTextBadSampleRate},
        {"rate of 2^33 Hz", "a.aif", aiff(comm(1, 4, 16, extended80(8589934592.0)) + ssnd), kTextBadSampleRate},
        {"data of more than 4294967295 bytes", "a.aif", aiff(comm(2, 0xFFFFFFFF, 24, rate) + ssnd),
         kTextAiffDataTooLarge},
        {"chunk of size 0xFFFFFFFF before COMM", "a.aif",
         aiff(aiffChunkDeclaring("ANNO", 0xFFFFFFFF, zeros(4)) + comm(1, 4, 16, rate) + ssnd),
         "Did not find common chunk!"},
        {"RIFF named .aif", "a.aif", waveFile(1, 44100, 16, pcm), kTextRiffNotNamedWav},
        // Neither reader can open it
        {"missing WAV", "gone.wav", {}, "Could not open wave file", false},
        {"missing AIFF", "gone.aif", {}, "Could not open aiff file", false},
    };

    TempFolder folder;
    // Rate, depth and channel count differ from those of the usual broken file, so fields copied
    // into the slot before a check fails would be noticed.
    const std::string previousPath = folder.write("previous.wav", waveFile(2, 48000, 24, zeros(60)));
    SampleSlot slot;
    ASSERT_TRUE(loadSample(slot, previousPath.c_str()));
    // The second load moves the first buffer to retiredData, so the first failing case also has to
    // release one without touching the current data.
    ASSERT_TRUE(loadSample(slot, previousPath.c_str()));  // a retired buffer as well
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Many cases share a name such as a.wav; the running number keeps their files apart. It
        // goes in front, so the extension that selects the reader is unchanged.
        const std::string name = std::to_string(index++) + "_" + c.name;
        const std::string path = c.exists ? folder.write(name, c.file) : folder.path() + "/" + name;
        // A text left over from an earlier failure must not stand in for this one's.
        setSampleError(slot, "stale");
        // A failed load may release the retired buffer but must leave this one in place, so the
        // pointer is compared, not just the content.
        const uint8_t* data = slot.data;
        EXPECT_FALSE(loadSample(slot, path.c_str()));
        EXPECT_STREQ(slot.errorText, c.text);
        EXPECT_FALSE(slot.file.isOpen());
        EXPECT_EQ(slot.data, data);
        // 60 bytes at three per sample are 20 samples, counted over both channels.
        EXPECT_EQ(slot.frameCount, 60u / 3);
        EXPECT_EQ(slot.bitsPerSample, 24);
        EXPECT_EQ(slot.channels, 2);
        EXPECT_EQ(slot.sampleRate, 48000.0);
    }
}

TEST(SampleReaders, DirectoryIsNotAFile) {
    TempFolder folder;
    SampleSlot slot;
    // The folder's path does not end in .wav, so the AIFF reader handles it and its text is the
    // one expected.
    EXPECT_FALSE(loadSample(slot, folder.path().c_str()));
    EXPECT_STREQ(slot.errorText, "Could not open aiff file");
    const std::string named = folder.path() + "/dir.wav";
    // This has to stop the test on failure: a missing path gives the same text as a directory, so
    // the check below would pass without testing one.
    ASSERT_EQ(mkdir(named.c_str(), 0700), 0);
    EXPECT_FALSE(loadSample(slot, named.c_str()));
    EXPECT_STREQ(slot.errorText, "Could not open wave file");
}

TEST(ExtendedFloat, DecodesRatesAndSpecialValues) {
    struct Case {
        Bytes bytes;
        double value;
    };
    // The first two bytes hold the sign and an exponent biased by 0x3FFF, the other eight a
    // mantissa with its leading 1 written out. 0x400E gives 2^15, and the mantissa 0xAC44 at the
    // top is 44100 / 2^15, so the value is 44100; one less in the exponent gives 22050. In 0x403E
    // the exponent is 63, which makes the lowest mantissa bit worth 1, so a last byte of 5 reads
    // as 5.0.
    const Case cases[] = {
        {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100.0},
        {{0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 22050.0},
        {{0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}, 48000.0},
        {{0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1.0},
        {{0xBF, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, -1.0},
        {{0x3F, 0xFE, 0xC0, 0, 0, 0, 0, 0, 0, 0}, 0.75},
        {{0x40, 0x3E, 0, 0, 0, 0, 0, 0, 0, 5}, 5.0},  // only the low mantissa word
        {{0x40, 0x1E, 0x80, 0, 0, 0, 0, 0, 0, 0}, 2147483648.0},
        {{0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}, HUGE_VAL},
        {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, -HUGE_VAL},
        {{0x00, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0.0},  // far below the smallest double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The comparison is exact, since each finite value here fits a double without rounding and
        // infinity equals itself.
        EXPECT_EQ(extendedToDouble(c.bytes.data()), c.value);
    }
    const uint8_t zero[10] = {};
    // The sign bit is set in the first byte, and the remaining nine are zero because the list
    // leaves them out.
    const uint8_t negativeZero[10] = {0x80};
    EXPECT_EQ(extendedToDouble(zero), 0.0);
    // 0.0 and -0.0 compare equal, so the sign has to be checked on its own.
    EXPECT_FALSE(std::signbit(extendedToDouble(zero)));
    EXPECT_TRUE(std::signbit(extendedToDouble(negativeZero)));
}

TEST(FileErrorText, KnownUnknownAndNoError) {
    SampleSlot slot;
    // The result tells whether the number is an error at all: false for 0, true for the others,
    // even those without a text. The text is written in both cases, and the shared slot shows that
    // each call replaces the one before.
    EXPECT_FALSE(fileErrorText(slot, 0));
    EXPECT_STREQ(slot.errorText, "No error");
    EXPECT_TRUE(fileErrorText(slot, 265));
    EXPECT_STREQ(slot.errorText, "Chunk not found before EOF reached");
    EXPECT_TRUE(fileErrorText(slot, 272));
    EXPECT_STREQ(slot.errorText, "Default error for open file failure");
    EXPECT_TRUE(fileErrorText(slot, 261));  // a read error has no entry of its own
    EXPECT_STREQ(slot.errorText, "Unknown error number: 261");
    // The lowest int is written as a subtraction because 2147483648 itself does not fit an int. It
    // is also the longest number the text has to hold, with its sign and ten digits.
    EXPECT_TRUE(fileErrorText(slot, -2147483647 - 1));
    EXPECT_STREQ(slot.errorText, "Unknown error number: -2147483648");
}

}  // namespace
}  // namespace velmora
