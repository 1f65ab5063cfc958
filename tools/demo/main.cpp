// velmora-demo-song: writes the demo song as a Standard MIDI File.
// Usage: velmora-demo-song OUTPUT.mid
#include <cstdio>
#include <exception>

#include "tools/demo/demo_song.h"
#include "tools/midi/smf_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: velmora-demo-song OUTPUT.mid\n");
        return 2;
    }
    try {
        velmora::midi::saveSmf(velmora::demo::demoSong(), argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-demo-song: %s\n", error.what());
        return 1;
    }
    return 0;
}
