// Takes the Windows editor into a window of its own by XEmbed, as LMMS embeds a VST editor
// that runs under Wine, lays a window over part of it and takes that away again: the editor
// must show every pixel as before.
//
//   xembed_check COMMAND...   runs COMMAND (which writes "xwindow ID" and keeps that window
//                             open for a while), checks, and waits for COMMAND to end
//
// Exits 0 when no pixel is stale, 1 when some are, 2 when the check could not be made.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 647, kHeight = 429;  // the editor at factor 1
constexpr long kEmbeddedNotify = 0;         // XEMBED_EMBEDDED_NOTIFY

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The embedder's side of XEmbed: the client reparented into the container, told so, and mapped.
void embed(Display* display, Window client, Window container) {
    XReparentWindow(display, client, container, 0, 0);
    XSync(display, False);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(display, "_XEMBED", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = kEmbeddedNotify;
    event.xclient.data.l[3] = long(container);
    XSendEvent(display, client, False, NoEventMask, &event);
    XSync(display, False);
    pause(700);
    XMapWindow(display, client);
    XSync(display, False);
}

// A window with a border over part of the screen for a moment.
void coverAndUncover(Display* display, int x, int y, int width, int height) {
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    attributes.border_pixel = BlackPixel(display, DefaultScreen(display));
    const Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), 1,
                                       CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel | CWBorderPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    pause(700);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

std::vector<unsigned long> pixels(Display* display, Window window) {
    std::vector<unsigned long> result;
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return result;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) result.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xembed_check COMMAND...\n");
        return 2;
    }
    std::string command;
    for (int i = 1; i < argc; ++i) command += std::string(i > 1 ? " '" : "'") + argv[i] + "'";
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const Window container = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth + 50, kHeight + 50,
                                                 0, 0, 0x303030);
    XMapWindow(display, container);
    XSync(display, False);

    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return 2;
    char line[256];
    unsigned long client = 0;
    while (client == 0 && std::fgets(line, sizeof line, child) != nullptr) std::sscanf(line, "xwindow %lu", &client);
    int result = 2;
    if (client != 0) {
        embed(display, Window(client), container);
        pause(1500);
        const std::vector<unsigned long> before = pixels(display, Window(client));
        coverAndUncover(display, 101, 77, 203, 131);
        pause(1500);
        const std::vector<unsigned long> after = pixels(display, Window(client));
        // The editor shown: the skin's many colours, not a plain face.
        std::vector<unsigned long> colours;
        for (size_t i = 0; i < before.size() && colours.size() < 8; i += 997)
            if (std::find(colours.begin(), colours.end(), before[i]) == colours.end()) colours.push_back(before[i]);
        if (colours.size() >= 8 && before.size() == after.size()) {
            size_t stale = 0;
            for (size_t i = 0; i < before.size(); ++i) stale += before[i] != after[i];
            std::printf("embedded by XEmbed: %zu stale pixels after uncovering\n", stale);
            result = stale == 0 ? 0 : 1;
        } else {
            std::fprintf(stderr, "the embedded editor could not be read\n");
        }
    } else {
        std::fprintf(stderr, "the command gave no window\n");
    }
    while (std::fgets(line, sizeof line, child) != nullptr) {
    }
    pclose(child);
    XCloseDisplay(display);
    return result;
}
