#include "platform/linux/screen_size.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/linux/x11_connection.h"

namespace velmora::linux_platform {
namespace {

constexpr ScreenSize kNoDisplay = {1920, 1080};

// Width and height packed into one word, so readers always see a matching pair; 0 = not yet known.
std::atomic<uint64_t> cachedSize{0};

uint64_t pack(ScreenSize size) {
    // 1920 x 1080 becomes 0x0000078000000438. Going through uint32_t keeps a negative height from
    // spreading sign bits into the width's half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(size.width)) << 32) |
           static_cast<uint32_t>(size.height);
}

ScreenSize unpack(uint64_t packed) {
    return {static_cast<int>(static_cast<uint32_t>(packed >> 32)),
            static_cast<int>(static_cast<uint32_t>(packed))};
}

bool askServer(ScreenSize& size) {
    // The size comes with the connection's set-up; only closing it talks to the server again.
    const std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (connection == nullptr) return false;
    Display* display = connection->display();
    const int screen = DefaultScreen(display);
    size = {DisplayWidth(display, screen), DisplayHeight(display, screen)};
    return size.width > 0 && size.height > 0;
}

}  // namespace

ScreenSize screenSize() {
    const uint64_t cached = cachedSize.load(std::memory_order_acquire);
    if (cached != 0) return unpack(cached);
    ScreenSize size;
    if (!askServer(size)) return kNoDisplay;
    cachedSize.store(pack(size), std::memory_order_release);
    return size;
}

}  // namespace velmora::linux_platform
