// A window's pixels in its visual's layout, with the XImage that shows them: RGB rows are
// converted into it and put to the window a rectangle at a time.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/linux/x11_pixel_format.h"

namespace velmora::linux_platform {

class X11WindowImage {
public:
    X11WindowImage() = default;
    ~X11WindowImage();
    X11WindowImage(const X11WindowImage&) = delete;
    X11WindowImage& operator=(const X11WindowImage&) = delete;

    // For width x height pixels of the screen's default visual. False when that visual is not
    // TrueColor with 32 bits per pixel. Again for a new size: the old image is given up.
    bool create(Display* display, int screen, int width, int height);

    const PixelFormat& format() const { return format_; }
    // count RGB pixels into row y from column x.
    void convert(const uint8_t* rgb, int x, int y, int count);
    // Puts the rectangle (x, y, width, height) of the image to the same place in the window
    // or pixmap.
    void put(Display* display, Drawable target, GC gc, int x, int y, int width, int height);

private:
    void release();

    PixelFormat format_;
    std::vector<uint32_t> pixels_;  // image_ points into it
    XImage* image_ = nullptr;
    int width_ = 0;
};

}  // namespace velmora::linux_platform
