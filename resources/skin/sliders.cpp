#include "resources/skin/sliders.h"

#include "resources/skin/palette.h"

namespace skin {

namespace {

namespace pal = palette;

// Handles: 9 pixels along the travel; the handle's centre runs from 4.5 to length - 4.5.
constexpr double kHandleHalf = 4.5;
constexpr int kTicks = 11;

// The slot's core, in track coordinates: two columns in the middle of a vertical track, one
// row in a horizontal one (its handle is 13 tall, centred on row 6).
constexpr int kCoreX = 8, kCoreRow = 6;

void verticalSlot(Surface& bg, int x, int y, int h) {
    fillRoundRect(bg, x + 5.5, y + 1.5, x + 12.5, y + h - 1.5, 2.5, pal::kPanelHighlight, 0.55);
    fillRoundRect(bg, x + 5.5, y + 1.0, x + 12.5, y + h - 2.0, 2.5, pal::kSlotWell);
    fillRect(bg, {x + kCoreX - 1, y + 3, x + kCoreX + 3, y + h - 3}, pal::kSlot);
    for (int i = 0; i < kTicks; ++i) {
        const double t = double(i) / (kTicks - 1);
        const int ty = int(y + h - kHandleHalf - t * (h - 2 * kHandleHalf));
        const bool major = i == 0 || i == kTicks - 1 || i == kTicks / 2;
        const CColor c = major ? pal::kTickMajor : pal::kTick;
        fillRect(bg, {x + (major ? 1 : 2), ty, x + 5, ty + 1}, c);
        fillRect(bg, {x + 13, ty, x + (major ? 17 : 16), ty + 1}, c);
    }
}

void horizontalSlot(Surface& bg, int x, int y, Range range) {
    const int w = 45;
    fillRoundRect(bg, x + 1.5, y + kCoreRow - 1.5, x + w - 1.5, y + kCoreRow + 3.0, 2.0, pal::kPanelHighlight, 0.55);
    fillRoundRect(bg, x + 1.5, y + kCoreRow - 2.0, x + w - 1.5, y + kCoreRow + 2.5, 2.0, pal::kSlotWell);
    fillRect(bg, {x + 3, y + kCoreRow - 1, x + w - 3, y + kCoreRow + 2}, pal::kSlot);
    for (int i = 0; i < kTicks; ++i) {
        const int tx = int(x + kHandleHalf + double(i) / (kTicks - 1) * (w - 2 * kHandleHalf));
        const bool end = i == 0 || i == kTicks - 1, middle = i == kTicks / 2;
        const bool major = end || (middle && range == Range::Symmetric);
        fillRect(bg, {tx, y + (major ? 0 : 1), tx + 1, y + 3}, major ? pal::kTickMajor : pal::kTick);
        if (range == Range::Symmetric && major) fillRect(bg, {tx, y + 10, tx + 1, y + 14}, pal::kTickMajor);
    }
    if (range == Range::Symmetric) return;
    // The wedge under the slot: thin at the small end, full at the large one.
    const double x0 = x + kHandleHalf, x1 = x + w - kHandleHalf, top = y + 10.2, bottom = y + 13.6;
    const bool rising = range == Range::Rising;
    paintShape(
        bg, {x, y + 9, x + w, y + 14},
        [=](double px, double py) {
            if (px < x0 || px > x1 || py > bottom) return false;
            const double t = (px - x0) / (x1 - x0), grow = rising ? t : 1 - t;
            return py >= bottom - (bottom - top) * grow - 0.35;
        },
        [](double, double) { return pal::kTick; });
}

}  // namespace

Range rangeOf(const velmora::ParamDesc& d) {
    if (d.minimum == -d.maximum) return Range::Symmetric;
    return d.minimum > d.maximum ? Range::Falling : Range::Rising;
}

void paintSlider(Surface& bg, const Control& s) {
    if (s.desc.kind == velmora::kHorizontalSlider)
        horizontalSlot(bg, s.rect.left, s.rect.top, rangeOf(s.desc));
    else
        verticalSlot(bg, s.rect.left, s.rect.top, s.rect.height());
}

Surface verticalTrack(int height, Scale scale) {
    Surface t(18, height, gui::kWhiteCColor, scale);
    fillRect(t, {kCoreX, 4, kCoreX + 2, height - 4}, gui::kBlackCColor);
    return t;
}

Surface horizontalTrack(Scale scale) {
    // The marks of each range live in the background; every track adds the same core.
    Surface t(45, 14, gui::kWhiteCColor, scale);
    fillRect(t, {4, kCoreRow, 41, kCoreRow + 1}, gui::kBlackCColor);
    return t;
}

namespace {

// A handle: a rounded cap on white, its edges faded towards the panel rather than to white.
Surface cap(int w, int h, bool vertical, Scale scale) {
    Surface body(w, h, pal::kPanelBottom, scale);
    fillRoundRect(body, 0, 0, w, h, 2.0, pal::kCapDark);
    if (vertical) {
        fillVGradient(body, {1, 1, w - 1, h - 1}, pal::kCapLight, pal::kCapMid);
        fillRect(body, {1, h / 2, w - 1, h / 2 + 1}, pal::kCapLine);
        fillRect(body, {1, h - 2, w - 1, h - 1}, mix(pal::kCapMid, pal::kCapDark, 0.5));
    } else {
        fillVGradient(body, {1, 1, w - 1, h - 1}, pal::kCapLight, pal::kCapMid);
        fillRect(body, {w / 2, 1, w / 2 + 1, h - 1}, pal::kCapLine);
        fillRect(body, {1, h - 2, w - 1, h - 1}, mix(pal::kCapMid, pal::kCapDark, 0.5));
    }
    // Corners outside the rounded outline become white, so the track shows there.
    Surface out = body;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool cornerX = x == 0 || x == w - 1, cornerY = y == 0 || y == h - 1;
            if (cornerX && cornerY) out.set(x, y, gui::kWhiteCColor);
        }
    return out;
}

}  // namespace

Surface verticalHandle(Scale scale) { return cap(18, 9, true, scale); }
Surface horizontalHandle(Scale scale) { return cap(9, 13, false, scale); }

}  // namespace skin
