// velmora-manual: builds the manual page from its template and the instrument's catalogue.
// Usage: velmora-manual TEMPLATE OUTPUT
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/png_file.h"
#include "platform/fake/fake_services.h"
#include "tools/manual/catalogue_tables.h"
#include "tools/manual/library_list.h"
#include "tools/manual/manual_page.h"

namespace {

// The instance is built only to read its descriptors and programs; a host that says it
// speaks VST 2.4 is all it needs.
intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    // 2400 is how VST 2.4 is reported; every other request is answered with 0.
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Reads the bytes as they are, since binary mode leaves line endings alone. A file that cannot be
// opened ends the program through the handler in main.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    // A bare file name has no parent path, and then there is no folder to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // The text goes to a file beside the target first, so a write that fails leaves an earlier
    // page untouched. Being in the same folder also keeps the rename within one file system.
    const std::string temporary = path + ".part";
    {
        // The inner block closes the stream before the rename, as Windows may refuse to rename a
        // file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors that buffering would hide until the stream is closed.
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, target);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: velmora-manual TEMPLATE OUTPUT\n");
        return 2;
    }
    try {
        // Declared before the synth, so it is destroyed after it.
        velmora::FakeServices services;
        velmora::SynthEffect synth(quietHost, services, &velmora::SynthEditor::make);
        using namespace velmora::manual;
        // The braced entries are evaluated from top to bottom, so the program changes made by
        // soundingPrograms come after the tables above it. They are all finished before the page
        // is filled.
        const std::string page = fillTemplate(readAll(argv[1]), {
                                                                    {"ROW_CONTROLS", rowControlsTable(synth)},
                                                                    {"GLOBAL_CONTROLS", globalControlsTable(synth)},
                                                                    {"CONTROLLERS", controllerTable(synth)},
                                                                    {"PROGRAMS", programList(synth)},
                                                                    {"LIBRARY", libraryList()},
                                                                    {"SOUNDING_PROGRAMS", soundingPrograms(synth)},
                                                                    {"RENDER_NAMES", renderNamesTable()},
                                                                    {"AUTOMATION_LIMIT", automationLimitText(512)},
                                                                });
        // The page is written before the picture, so if the picture fails the new page is already
        // in place although the exit code is 1.
        writeAll(argv[2], page);
        // The picture of the editor with the first factory program, beside the page.
        const std::filesystem::path picture = std::filesystem::path(argv[2]).replace_filename("editor.png");
        // The frame is read only once the editor has opened; a failure of either step gives the
        // same message.
        if (!velmora::editorOf(synth)->openHeadless() || !gui::writePng(picture.string(), velmora::editorOf(synth)->frame()->buffer()))
            throw std::runtime_error("cannot write " + picture.string());
        velmora::editorOf(synth)->close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-manual: %s\n", error.what());
        return 1;
    }
    return 0;
}
