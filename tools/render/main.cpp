// velmora-render: plays a Standard MIDI File through a VST 2.x instrument and writes the
// result to an audio file. See --help.
#include <csignal>
#include <cstdio>
#include <exception>

#include "core/base/project_version.h"
#include "tools/render/default_plugin.h"
#include "tools/render/editor_picture.h"
#include "tools/render/options.h"
#include "tools/render/plugin_listing.h"
#include "tools/render/render_job.h"
#include "tools/render/render_loop.h"

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onSignal(int) { interrupted.store(true); }

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora::render;
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "velmora-render: %s\nTry 'velmora-render --help' for more information.\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(defaultPluginPath()).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velmora-render %s\n", velmora::kProjectVersion);
        return 0;
    }

    // Ctrl-C and termination stop the render between blocks, so that no partial file is left.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A FIFO whose reader goes away fails the write with a message instead of killing the tool.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        if (!options.editorPng.empty()) {
            writeEditorPicture(options, stdout);
        } else if (options.listPrograms || options.listParams) {
            listPlugin(options, stdout);
        } else {
            runRender(options, interrupted, {});
        }
    } catch (const Interrupted&) {
        std::fprintf(stderr, "velmora-render: interrupted; no file written\n");
        return 130;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "velmora-render: %s\nTry 'velmora-render --help' for more information.\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-render: %s\n", error.what());
        return 1;
    }
    return 0;
}
