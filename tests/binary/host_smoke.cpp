// Drives Velmora.so the way hosts do, including their known quirks, for a run under valgrind:
// rect before open, open twice, idle, close, reopen, notes in every factory program, and
// unloading with the editor still open.
#include <cstdio>

#include "host/plugin.h"

using namespace vsthost;

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s path/to/Velmora.so\n", argv[0]);
        return 2;
    }
    Plugin plugin;
    if (!plugin.load(argv[1])) {
        fprintf(stderr, "%s\n", plugin.error().c_str());
        return 1;
    }
    plugin.start(44100.0, 512);
    int window = 0;
    plugin.editorRect();
    plugin.openEditor(&window);
    plugin.openEditor(&window);
    plugin.editorIdle();
    plugin.closeEditor();
    plugin.openEditor(&window);

    AudioBlock block(0, 2, 512);
    float peak = 0;
    for (int p = 0; p < 4; ++p) {
        plugin.setProgram(p);
        plugin.sendMidi({MidiMessage::noteOn(0, 60, 100, 10), MidiMessage::noteOn(0, 67, 80, 100)});
        for (int b = 0; b < 40; ++b) {
            if (b == 20) plugin.sendMidi({MidiMessage::noteOff(0, 60), MidiMessage::controlChange(0, 123, 0, 7)});
            plugin.processReplacing(block, b % 3 == 0 ? 100 : 512);
            peak = std::max(peak, peakOf(block.output(0)));
        }
    }
    printf("peak %f\n", peak);
    return peak > 0 ? 0 : 1;  // the editor stays open: unload must cope
}
