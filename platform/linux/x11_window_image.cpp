/*
 * Keeps a pixel buffer in the default visual's format and an XImage that points into it. create()
 * must have succeeded before convert() fills runs of a row and put() sends rectangles; neither
 * checks its coordinates against the size.
 */
#include "platform/linux/x11_window_image.h"

#include <X11/Xutil.h>

#include <bit>

namespace velmora::linux_platform {

X11WindowImage::~X11WindowImage() { release(); }

void X11WindowImage::release() {
    if (image_ == nullptr) return;
    image_->data = nullptr;  // the pixels belong to pixels_
    XDestroyImage(image_);
    image_ = nullptr;
}

bool X11WindowImage::create(Display* display, int screen, int width, int height) {
    release();
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || !format_.setMasks(visual->red_mask, visual->green_mask, visual->blue_mask, depth))
        return false;
    width_ = width;
    // Sized before XCreateImage takes its address, since assign() may move the buffer; release()
    // has already dropped the image that pointed to the old one.
    pixels_.assign(size_t(width) * size_t(height), 0);
    image_ = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                          reinterpret_cast<char*>(pixels_.data()), static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 32, width * 4);
    // A refused image stays in image_ until release() runs, at the next create() or in the
    // destructor.
    if (image_ == nullptr || image_->bits_per_pixel != 32 || image_->bytes_per_line != width * 4) return false;
    // Our words are in the machine's order; Xlib swaps them when the server's differs.
    image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return true;
}

void X11WindowImage::convert(const uint8_t* rgb, int x, int y, int count) {
    // Rows follow each other without padding: at width 100, column 5 of row 2 is word 205.
    format_.convert(rgb, count, pixels_.data() + size_t(y) * size_t(width_) + size_t(x));
}

void X11WindowImage::put(Display* display, Drawable target, GC gc, int x, int y, int width, int height) {
    XPutImage(display, target, gc, image_, x, y, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

}  // namespace velmora::linux_platform
