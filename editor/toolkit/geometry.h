// Points, rectangles and colours in frame pixels. A rectangle holds its left and top edge and
// excludes its right and bottom edge.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gui {

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr CRect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // The common part; empty (possibly with right < left) when there is none.
    constexpr CRect intersect(const CRect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr CRect unite(const CRect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend bool operator==(const CRect&, const CRect&) = default;
};

// The rectangle's middle point, rounded towards its top left.
constexpr CPoint centre(const CRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Red, green, blue; the fourth byte is kept 0.
struct CColor {
    uint8_t red = 0, green = 0, blue = 0, unused = 0;
    friend bool operator==(const CColor&, const CColor&) = default;
};

constexpr CColor kBlackCColor{0, 0, 0, 0};
constexpr CColor kWhiteCColor{255, 255, 255, 0};

// Mouse buttons as reported to controls.
constexpr int kLButton = 1;
constexpr int kMButton = 2;
constexpr int kRButton = 4;

// Text and control styles.
constexpr int kShadowText = 4;
constexpr int kLeft = 8;
constexpr int kBottom = 64;
constexpr int k3DIn = 0x80;

}  // namespace gui
