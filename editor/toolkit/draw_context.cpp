/*
 * Turns drawing calls in frame pixels into writes of device pixels in the target pixmap. Shapes
 * are mapped through scale_ and cut to the clip before their loops run, so the loops themselves
 * test no bounds. Text is only positioned here, from the font's metrics, and then handed to
 * drawText. Colours, line style, font and pen are state kept between calls, so a setter has to
 * come before the shape it is meant for.
 */
#include "editor/toolkit/draw_context.h"

#include <cstdlib>
#include <cstring>

namespace gui {

CDrawContext::CDrawContext(Pixmap& target, CRect clip, Scale scale) : target_(target), scale_(scale) {
    setClipRect(clip);
}

// The clip is kept twice, in frame pixels for callers that save and restore it and in device
// pixels for the loops; both change only here, so they stay in step. The second cut, to the
// target's bounds, holds whatever rounding the first conversion does.
void CDrawContext::setClipRect(const CRect& clip) {
    const CRect frame{0, 0, scale_.length(target_.width()), scale_.length(target_.height())};
    clip_ = clip.intersect(frame);
    deviceClip_ = scale_.px(clip_).intersect(target_.bounds());
}

void CDrawContext::plot(int x, int y) {
    const CRect square = CRect{x, y, x + scale_.stroke(), y + scale_.stroke()}.intersect(deviceClip_);
    for (int j = square.top; j < square.bottom; ++j)
        for (int i = square.left; i < square.right; ++i) target_.set(i, j, frameColor_);
}

void CDrawContext::lineTo(CPoint p) {
    // Bresenham from the pen towards p, p itself left out, in device pixels one stroke wide: a
    // square centred in each end's device block, the last stroke's worth of steps left out with
    // the end point (at factor 1 the frame's own pixels).
    const int w = scale_.stroke();
    // Centres the stroke in the device block of frame pixel v: a block from 30 to 33 with a stroke
    // of 1 gives 30 + (3 - 1) / 2 = 31.
    auto anchor = [this, w](int v) { return scale_.px(v) + (scale_.px(v + 1) - scale_.px(v) - w) / 2; };
    const CPoint to{anchor(p.x), anchor(p.y)};
    int x = anchor(pen_.x), y = anchor(pen_.y);
    const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
    // With a stroke of 2 and anchors 4 and 12 this makes 8 - 1 = 7 steps, at 4 to 10. The last
    // square covers 10 and 11, so the end point's square stays untouched.
    const int steps = std::max(dx, -dy) - (w - 1);
    // dy is negative, so one error term serves both axes. For dx 4 and dy -2 it starts at 2, and
    // the points plotted are (0,0), (1,1), (2,1) and (3,2), with (4,2) left out.
    int error = dx + dy;
    for (int i = 0; i < steps; ++i) {
        if (lineStyle_ == LineStyle::Solid || (i / w) % 2 == 0) plot(x, y);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
    // The pen takes the end point in frame pixels even when nothing was plotted. A following
    // lineTo starts on the very point left out here, so chained lines join without a gap.
    pen_ = p;
}

void CDrawContext::drawPoint(CPoint p) { drawPoint(p, frameColor_); }

void CDrawContext::drawPoint(CPoint p, CColor c) {
    // clip_ already lies within the target, so a point that passes needs no further check at
    // factor 1.
    if (!clip_.contains(p)) return;
    if (scale_.identity()) {
        target_.set(p.x, p.y, c);
        return;
    }
    // The frame pixel's whole device block.
    const CRect block = scale_.px(CRect{p.x, p.y, p.x + 1, p.y + 1}).intersect(deviceClip_);
    for (int y = block.top; y < block.bottom; ++y)
        for (int x = block.left; x < block.right; ++x) target_.set(x, y, c);
}

void CDrawContext::drawRect(const CRect& r) {
    if (r.empty()) return;
    if (!scale_.identity()) {
        // One stroke wide inside the device rectangle.
        const CRect d = scale_.px(r), area = d.intersect(deviceClip_);
        const int w = scale_.stroke();
        auto fill = [&](const CRect& part) {
            // Cutting to area, which is itself inside d, keeps a strip from spilling out of a
            // rectangle thinner than the stroke. The strips overlap at the corners, harmlessly, as
            // they write the same colour.
            const CRect a = part.intersect(area);
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x) target_.set(x, y, frameColor_);
        };
        fill({d.left, d.top, d.right, d.top + w});
        fill({d.left, d.bottom - w, d.right, d.bottom});
        fill({d.left, d.top, d.left + w, d.bottom});
        fill({d.right - w, d.top, d.right, d.bottom});
        return;
    }
    // fillRect paints in fillColor_, so the frame colour is lent to it and the caller's fill
    // colour put back afterwards.
    const CColor saveFill = fillColor_;
    fillColor_ = frameColor_;
    fillRect({r.left, r.top, r.right, r.top + 1});
    fillRect({r.left, r.bottom - 1, r.right, r.bottom});
    fillRect({r.left, r.top, r.left + 1, r.bottom});
    fillRect({r.right - 1, r.top, r.right, r.bottom});
    fillColor_ = saveFill;
}

void CDrawContext::fillRect(const CRect& r) {
    const CRect area = scale_.px(r).intersect(deviceClip_);
    if (area.empty()) return;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) target_.set(x, y, fillColor_);
}

void CDrawContext::fillEllipse(const CRect& r) {
    if (r.empty()) return;
    // A pixel belongs to the ellipse when its centre does; in doubled coordinates so that
    // everything stays whole numbers.
    const CRect d = scale_.px(r);
    // The products reach the fourth power of the side, and 300 already gives 8.1 billion, hence 64
    // bits. In a 4 by 4 square at the origin, pixel (0,0) has px = py = -3 and 288 > 256, so it is
    // out; (1,0) gives 160 and is in.
    const int64_t a = d.width(), b = d.height();
    const int64_t cx = int64_t(d.left) + d.right, cy = int64_t(d.top) + d.bottom;
    const CRect area = d.intersect(deviceClip_);
    for (int y = area.top; y < area.bottom; ++y) {
        const int64_t py = 2 * int64_t(y) + 1 - cy;
        for (int x = area.left; x < area.right; ++x) {
            const int64_t px = 2 * int64_t(x) + 1 - cx;
            if (px * px * b * b + py * py * a * a <= a * a * b * b) target_.set(x, y, fillColor_);
        }
    }
}

FontSpec CDrawContext::deviceFont() const {
    FontSpec font = font_;
    // fontPixels settles size 0 first, so font id 4 is zoomed from its 11 pixels and not from 0.
    if (!scale_.identity()) font.size = scale_.size(fontPixels(font_));
    return font;
}

// Text is laid out in device pixels with the font rasterised at the zoomed size.
void CDrawContext::drawString(const char* text, const CRect& frameRect, bool opaque, TextAlign align) {
    // Comes before drawAt's test for null or empty text, so an empty string still clears the
    // field.
    if (opaque) fillRect(frameRect);
    const FontSpec font = deviceFont();
    const CRect r = scale_.px(frameRect);
    const int ascent = fontAscent(font), descent = fontDescent(font);
    // In a height of 20 with ascent 11 and descent 3, the 6 spare rows split evenly and the
    // baseline falls at r.top + 14.
    drawAt(text, r, r.top + (r.height() - ascent - descent) / 2 + ascent, align);
}

void CDrawContext::drawInkCentred(const char* text, const CRect& frameRect, TextAlign align) {
    const FontSpec font = deviceFont();
    const CRect r = scale_.px(frameRect);
    const int ascent = inkAscent(font), descent = inkDescent(font);
    drawAt(text, r, r.top + (r.height() - ascent - descent) / 2 + ascent, align);
}

void CDrawContext::drawAt(const char* text, const CRect& r, int baseline, TextAlign align) {
    if (!text || !*text) return;
    const CRect area = r.intersect(deviceClip_);
    if (area.empty()) return;
    const FontSpec font = deviceFont();
    int x = r.left;
    if (align != TextAlign::Left) {
        const int width = textWidth(text, font);
        // Centred text wider than r starts left of it and loses both ends to the clip;
        // right-aligned text loses its beginning.
        x = align == TextAlign::Center ? r.left + (r.width() - width) / 2 : r.right - width;
    }
    drawText(target_, area, x, baseline, text, font, fontColor_);
}

void CDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& frameDest, CPoint frameOffset) {
    const Pixmap& source = bitmap.pixels();
    const CRect dest = scale_.px(frameDest);
    const CPoint offset = bitmap.toPixels(frameOffset);
    // The bitmap's own extent, placed where its pixel (0, 0) lands in the target.
    const int originX = dest.left - offset.x, originY = dest.top - offset.y;
    const CRect area =
        dest.intersect(deviceClip_).intersect(bitmap.deviceFrame(frameOffset).offset(originX, originY)).intersect(target_.bounds());
    if (area.empty()) return;
    const size_t bytes = size_t(area.width()) * 3;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* from = source.data() + size_t(y - originY) * size_t(source.stride()) + size_t(area.left - originX) * 3;
        uint8_t* to = target_.data() + size_t(y) * size_t(target_.stride()) + size_t(area.left) * 3;
        std::memmove(to, from, bytes);
    }
}

}  // namespace gui
