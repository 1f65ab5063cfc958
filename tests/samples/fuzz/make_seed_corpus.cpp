// Writes the fuzzer's seed corpus: valid WAV, AIFF and AIFF-C files of every depth and
// channel count, odd but valid layouts, and broken variants.
//
// Usage: make_seed_corpus <folder>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/samples/sample_file_builder.h"

using namespace velmora::fixtures;

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The result is not needed: the folder may already exist, and if it could not be made, opening
    // the files in it reports the error.
    mkdir(folder.c_str(), 0755);
    int count = 0;
    // Writes one seed and counts it. An empty seed skips fwrite, because it has no bytes to write
    // but must still create its file. A file that cannot be opened or written is reported and left
    // out of the count, and the remaining seeds are still tried.
    auto put = [&](const std::string& name, const Bytes& bytes) {
        const std::string path = folder + "/" + name;
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr || (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
            perror(path.c_str());
            return;
        }
        fclose(file);
        ++count;
    };

    for (int bits : {8, 16, 20, 24}) {
        for (int channels : {1, 2}) {
            // Twelve values per channel, so mono and stereo files both have 12 frames. The WAV and
            // AIFF variants carry the same values in their own sample encodings.
            const std::vector<int32_t> values = testValues(bits, size_t(12 * channels));
            const std::string tag = std::to_string(bits) + "_" + std::to_string(channels);
            put("wave_" + tag, waveFile(uint16_t(channels), 44100, uint16_t(bits), waveSamples(bits, values)));
            put("aiff_" + tag, aiffFile(int16_t(channels), int16_t(bits), 44100, aiffSamples(bits, values)));
            put("aifc_" + tag, aiffFile(int16_t(channels), int16_t(bits), 48000, aiffSamples(bits, values), "NONE"));
        }
    }

    const Bytes fmt = riffChunk("fmt ", waveFormatBody(1, 2, 22050, 16));
    // Eight 16-bit values make 16 bytes, or four stereo frames; the declared sizes below are wrong
    // in relation to these 16 bytes.
    const Bytes pcm = waveSamples(16, testValues(16, 8));
    put("wave_list", riffFile("WAVE", fmt + riffChunk("LIST", text("INFOISFTx")) + riffChunk("data", pcm)));
    put("wave_data_first", riffFile("WAVE", riffChunk("data", pcm) + fmt));
    // The chunk declares 3 bytes, an odd size, after which RIFF asks for a pad byte.
    put("wave_no_pad", riffFile("WAVE", fmt + riffChunkDeclaring("JUNK", 3, text("abc")) + riffChunk("data", pcm)));
    put("wave_data_too_long", riffFile("WAVE", fmt + riffChunkDeclaring("data", 0x7FFFFFFF, pcm)));
    // The largest 32-bit size: adding even a chunk header to it in 32 bits wraps round to a small
    // number.
    put("wave_huge_chunk", riffFile("WAVE", riffChunkDeclaring("JUNK", 0xFFFFFFFF, pcm) + fmt));
    // Format tag 3 is IEEE float, a valid WAV file that is not integer PCM.
    put("wave_float", riffFile("WAVE", riffChunk("fmt ", waveFormatBody(3, 1, 44100, 32)) + riffChunk("data", pcm)));
    put("wave_channels0", riffFile("WAVE", riffChunk("fmt ", waveFormatBody(1, 0, 44100, 16)) + riffChunk("data", pcm)));
    // Ten bytes are too few for the 16 of a PCM format chunk.
    put("wave_short_fmt", riffFile("WAVE", riffChunk("fmt ", zeros(10)) + riffChunk("data", pcm)));

    const Bytes big = aiffSamples(16, testValues(16, 8));
    const Bytes comm = aiffChunk("COMM", commonBody(2, 4, 16, extended80(44100), nullptr));
    put("aiff_name_odd", formFile("AIFF", aiffChunk("NAME", text("odd")) + comm + aiffChunk("SSND", soundBody(0, big))));
    put("aiff_comm_after", formFile("AIFF", aiffChunk("SSND", soundBody(2, big)) + comm));
    // SSND starts with an offset and a block size. Here the offset is 0xFFFFFFF0, and adding the
    // 16 bytes of samples to it in 32 bits gives 0.
    put("aiff_offset_past", formFile("AIFF", comm + aiffChunk("SSND", be32(0xFFFFFFF0) + be32(0) + big)));
    // 0xFFFFFFFF frames of two 3-byte samples come to about 25.8 billion bytes, which overflows a
    // 32-bit product, while only 16 bytes are there.
    put("aiff_frames_lie", formFile("AIFF", aiffChunk("COMM", commonBody(2, 0xFFFFFFFF, 24, extended80(44100), nullptr)) +
                                                aiffChunk("SSND", soundBody(0, big))));
    put("aiff_huge_chunk", formFile("AIFF", aiffChunkDeclaring("ANNO", 0xFFFFFFFF, big) + comm));
    // In AIFF-C the type sowt marks 16-bit samples stored low byte first.
    put("aifc_sowt", formFile("AIFC", aiffChunk("COMM", commonBody(1, 8, 16, extended80(44100), "sowt")) +
                                          aiffChunk("SSND", soundBody(0, big))));
    // An 80-bit float with all exponent bits set and a zero fraction is infinity, a sample rate
    // with no integer value.
    put("aiff_rate_inf", formFile("AIFF", aiffChunk("COMM", commonBody(1, 8, 16, Bytes{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr)) +
                                              aiffChunk("SSND", soundBody(0, big))));
    // Declares 5000 bytes, but the two header fields and the samples supply 4 + 4 + 16 = 24.
    put("aiff_truncated", formFile("AIFF", comm + aiffChunkDeclaring("SSND", 5000, be32(0) + be32(0) + big)));
    put("not_a_sample", text("plain text, not a sample file"));
    put("empty", {});
    printf("%d seed files in %s\n", count, folder.c_str());
    return 0;
}
