#include "editor/toolkit/draw_context.h"

#include <cstdlib>
#include <cstring>

namespace gui {

CDrawContext::CDrawContext(Pixmap& target, CRect clip) : target_(target), clip_(clip.intersect(target.bounds())) {}

void CDrawContext::setClipRect(const CRect& clip) { clip_ = clip.intersect(target_.bounds()); }

void CDrawContext::lineTo(CPoint p) {
    // Bresenham from the pen towards p; p itself is left out.
    int x = pen_.x, y = pen_.y;
    const int dx = std::abs(p.x - x), dy = -std::abs(p.y - y);
    const int sx = x < p.x ? 1 : -1, sy = y < p.y ? 1 : -1;
    int error = dx + dy;
    for (int i = 0; x != p.x || y != p.y; ++i) {
        if (lineStyle_ == LineStyle::Solid || i % 2 == 0) drawPoint({x, y});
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
    pen_ = p;
}

void CDrawContext::drawPoint(CPoint p) { drawPoint(p, frameColor_); }

void CDrawContext::drawPoint(CPoint p, CColor c) {
    if (clip_.contains(p)) target_.set(p.x, p.y, c);
}

void CDrawContext::drawRect(const CRect& r) {
    if (r.empty()) return;
    const CColor saveFill = fillColor_;
    fillColor_ = frameColor_;
    fillRect({r.left, r.top, r.right, r.top + 1});
    fillRect({r.left, r.bottom - 1, r.right, r.bottom});
    fillRect({r.left, r.top, r.left + 1, r.bottom});
    fillRect({r.right - 1, r.top, r.right, r.bottom});
    fillColor_ = saveFill;
}

void CDrawContext::fillRect(const CRect& r) {
    const CRect area = r.intersect(clip_);
    if (area.empty()) return;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) target_.set(x, y, fillColor_);
}

void CDrawContext::fillEllipse(const CRect& r) {
    if (r.empty()) return;
    // A pixel belongs to the ellipse when its centre does; in doubled coordinates so that
    // everything stays whole numbers.
    const int64_t a = r.width(), b = r.height();
    const int64_t cx = int64_t(r.left) + r.right, cy = int64_t(r.top) + r.bottom;
    const CRect area = r.intersect(clip_);
    for (int y = area.top; y < area.bottom; ++y) {
        const int64_t py = 2 * int64_t(y) + 1 - cy;
        for (int x = area.left; x < area.right; ++x) {
            const int64_t px = 2 * int64_t(x) + 1 - cx;
            if (px * px * b * b + py * py * a * a <= a * a * b * b) target_.set(x, y, fillColor_);
        }
    }
}

void CDrawContext::drawString(const char* text, const CRect& r, bool opaque, TextAlign align) {
    if (opaque) fillRect(r);
    const int ascent = fontAscent(font_), descent = fontDescent(font_);
    drawAt(text, r, r.top + (r.height() - ascent - descent) / 2 + ascent, align);
}

void CDrawContext::drawInkCentred(const char* text, const CRect& r, TextAlign align) {
    const int ascent = inkAscent(font_), descent = inkDescent(font_);
    drawAt(text, r, r.top + (r.height() - ascent - descent) / 2 + ascent, align);
}

void CDrawContext::drawAt(const char* text, const CRect& r, int baseline, TextAlign align) {
    if (!text || !*text) return;
    const CRect area = r.intersect(clip_);
    if (area.empty()) return;
    int x = r.left;
    if (align != TextAlign::Left) {
        const int width = textWidth(text, font_);
        x = align == TextAlign::Center ? r.left + (r.width() - width) / 2 : r.right - width;
    }
    drawText(target_, area, x, baseline, text, font_, fontColor_);
}

void CDrawContext::drawBitmap(const CBitmap& bitmap, const CRect& dest, CPoint offset) {
    const Pixmap& source = bitmap.pixels();
    // The bitmap's own extent, placed where its pixel (0, 0) lands in the target.
    const int originX = dest.left - offset.x, originY = dest.top - offset.y;
    const CRect area =
        dest.intersect(clip_).intersect(source.bounds().offset(originX, originY)).intersect(target_.bounds());
    if (area.empty()) return;
    const size_t bytes = size_t(area.width()) * 3;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* from = source.data() + size_t(y - originY) * size_t(source.stride()) + size_t(area.left - originX) * 3;
        uint8_t* to = target_.data() + size_t(y) * size_t(target_.stride()) + size_t(area.left) * 3;
        std::memmove(to, from, bytes);
    }
}

}  // namespace gui
