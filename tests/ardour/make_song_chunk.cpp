// Writes the bank chunk of a song made in the built plug-in, for a host's saved session: the
// current program (6, "Sampled") plays a WAV file on row 1 in keys 48 to 72 only, with its
// first modulation slot on "env row 2" / "sig width"; rows 2 and 3 are off.
//
// usage: make_song_chunk VELMORA.so SAMPLE.wav CHUNK.bin
#include <cstdio>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace {

constexpr int kRow0 = 139;
constexpr int kSongProgram = 5;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_song_chunk VELMORA.so SAMPLE.wav CHUNK.bin\n");
        return 2;
    }
    vsthost::Plugin plugin;
    if (!plugin.load(argv[1])) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], plugin.error().c_str());
        return 1;
    }
    plugin.start(48000.0, 512);
    plugin.setProgram(kSongProgram);
    plugin.setProgramName("Sampled");
    const std::string path = argv[2];
    const struct {
        int local;
        float value;
    } settings[] = {
        {0, 1.0f},         // "signal type": sample
        {2, 0.0f},         // "bit width": all bits
        {21, 100.0f},      // loop start marker
        {22, 200.0f},      // loop end marker
        {536, 48.0f},      // key range: lowest note
        {537, 72.0f},      // key range: highest note
        {556, 0.1f},       // "release time"
        {564, 0.75f},      // "mod amount" of slot 1
        {568, 2.00001f},   // "mod source": "env row 2"
        {572, 2.00001f},   // "mod dest": "sig width"
    };
    for (size_t i = 0; i <= path.size(); ++i)
        plugin.setParameter(kRow0 + 23 + int(i), i < path.size() ? float(int(static_cast<signed char>(path[i]))) : 0.0f);
    plugin.setParameter(kRow0 + 535, 1.0f);  // the load point reads the path
    for (const auto& s : settings) plugin.setParameter(kRow0 + s.local, s.value);
    if (plugin.parameterName(kRow0 + 2) != "bit width") {
        std::fprintf(stderr, "row 1 does not play the sample %s\n", argv[2]);
        return 1;
    }

    const std::vector<unsigned char> chunk = plugin.chunk(false);
    FILE* out = std::fopen(argv[3], "wb");
    if (chunk.empty() || !out || std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write the chunk to %s\n", argv[3]);
        return 1;
    }
    std::printf("wrote a bank chunk of %zu bytes to %s\n", chunk.size(), argv[3]);
    return 0;
}
