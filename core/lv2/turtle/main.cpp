// Writes the Turtle files of Velmora.lv2 into a folder: velmora-lv2-turtle FOLDER.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/lv2/turtle/bundle_turtle.h"

namespace {

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end. A file that could not be opened fails the same test.
    out.close();
    if (!out) std::fprintf(stderr, "velmora-lv2-turtle: cannot write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-lv2-turtle FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    using namespace velmora::lv2;
    // The first failure stops the chain: later texts are not even built, and files already written
    // stay.
    const bool ok = write(folder + "/manifest.ttl", manifestTurtle()) &&
                    write(folder + "/Velmora.ttl", pluginTurtle()) &&
                    write(folder + "/presets.ttl", presetsTurtle()) &&
                    write(folder + "/library.ttl", libraryTurtle());
    return ok ? 0 : 1;
}
