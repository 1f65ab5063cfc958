// Size of the default X screen.
#pragma once

namespace velmora::linux_platform {

struct ScreenSize {
    int width;
    int height;
};

// Asked of the X server on a private connection, so it is safe from any thread without
// XInitThreads. The first answer is kept; without a display the result is 1920 x 1080, and
// the server is asked again next time.
ScreenSize screenSize();

}  // namespace velmora::linux_platform
