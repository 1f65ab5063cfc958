/*
 * Turns drawing calls given in frame pixels into device pixels at the surface's zoom. Rectangles
 * have their edges scaled and are filled directly, while discs, rings, round rectangles and
 * strokes go through paintShape, which samples an inside test within each device pixel and blends
 * by the share of hits. Text takes a third path: drawRun renders it enlarged into a mask and
 * averages that down to coverage, and drawLabelUp lays the upright result down turned. Later calls
 * paint over earlier ones, so shadows and bodies must be drawn before what lies on them.
 */
#include "resources/skin/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace skin {

namespace {

uint8_t clampByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

constexpr int kSamples = 4;  // per axis

}  // namespace

// t is not limited here: outside 0..1 the channels run on past a or b until clampByte stops them.
// Red 10 to 20 at t = 0.25 gives 12.5, rounded to 13.
CColor mix(CColor a, CColor b, double t) {
    return {clampByte(a.red + (b.red - a.red) * t), clampByte(a.green + (b.green - a.green) * t),
            clampByte(a.blue + (b.blue - a.blue) * t), 0};
}

CColor scale(CColor c, double f) { return {clampByte(c.red * f), clampByte(c.green * f), clampByte(c.blue * f), 0}; }

void Surface::set(int x, int y, CColor c) {
    if (scale_.identity()) return pixels_.set(x, y, c);
    fillRect(*this, {x, y, x + 1, y + 1}, c);
}

void Surface::blend(int x, int y, CColor c, int coverage) {
    if (scale_.identity()) return pixels_.blend(x, y, c, coverage);
    blendRect(*this, {x, y, x + 1, y + 1}, c, coverage);
}

Surface stackFrames(int width, int height, int frames, CColor fill, Scale scale,
                    const std::function<void(Surface&, int)>& draw) {
    Surface out(width, frames * height, fill, scale);
    const int rows = scale.px(height);
    // Replaces the constructor's pixels, because scaling the total height can differ from stacking
    // scaled frames. Height 5 at 150 percent is 7.5 rows, rounded per frame, so two frames need
    // not fill the total's 15 rows.
    out.pixels() = Pixmap(scale.px(width), frames * rows, fill);
    for (int frame = 0; frame < frames; ++frame) {
        Surface one(width, height, fill, scale);
        draw(one, frame);
        const Pixmap& from = one.pixels();
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < from.width(); ++x) out.pixels().set(x, frame * rows + y, from.get(x, y));
    }
    return out;
}

void fillRect(Surface& p, const CRect& r, CColor c) {
    const CRect d = p.scale().px(r);
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x) p.pixels().set(x, y, c);
}

void blendRect(Surface& p, const CRect& r, CColor c, int coverage) {
    const CRect d = p.scale().px(r);
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x) p.pixels().blend(x, y, c, coverage);
}

void fillVGradient(Surface& p, const CRect& r, CColor top, CColor bottom) {
    // One less than the height, so the last row gets bottom exactly: five rows take t = 0, 0.25,
    // 0.5, 0.75 and 1. The lower limit of 1 keeps a one-row rectangle from dividing by zero.
    int h = std::max(1, r.height() - 1);
    // Each device row takes the colour at its centre's place in frame pixels.
    const CRect d = p.scale().px(r);
    for (int y = d.top; y < d.bottom; ++y) {
        // With r.top = 0 at 200 percent, the first device row lies at 0.25 - 0.5 = -0.25, hence
        // the clamp below.
        const double at = p.scale().identity() ? double(y - r.top) : p.toFrame(y + 0.5) - 0.5 - r.top;
        const CColor c = mix(top, bottom, std::clamp(at / h, 0.0, 1.0));
        for (int x = d.left; x < d.right; ++x) p.pixels().set(x, y, c);
    }
}

void bevel(Surface& p, const CRect& r, CColor light, CColor dark) {
    fillRect(p, {r.left, r.top, r.right, r.top + 1}, light);
    fillRect(p, {r.left, r.top, r.left + 1, r.bottom}, light);
    // Drawn after the light edges, so dark takes the top right and bottom left corners.
    fillRect(p, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
    fillRect(p, {r.right - 1, r.top, r.right, r.bottom}, dark);
}

void frameRect(Surface& p, const CRect& r, CColor c) { bevel(p, r, c, c); }

void paintShape(Surface& p, const CRect& box, const Inside& inside, const ColourAt& colourAt, double opacity) {
    // Sampled per device pixel, the samples' places taken back to frame pixels.
    CRect b = p.scale().px(box.intersect(p.bounds())).intersect(p.pixels().bounds());
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            int hits = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                    if (inside(p.toFrame(x + (i + 0.5) / kSamples), p.toFrame(y + (j + 0.5) / kSamples))) ++hits;
            if (!hits) continue;
            // Eight hits of 16 at full opacity give 127.5, rounded to 128; an opacity above 1
            // would push the coverage past 255.
            int coverage = int(std::lround(255.0 * opacity * hits / (kSamples * kSamples)));
            p.pixels().blend(x, y, colourAt(p.toFrame(x + 0.5), p.toFrame(y + 0.5)), coverage);
        }
}

namespace {

// Rounds outwards and adds one pixel, so no edge pixel is missed; paintShape cuts off what falls
// outside the surface.
CRect boxAround(double x0, double y0, double x1, double y1) {
    return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1, int(std::ceil(y1)) + 1};
}

}  // namespace

void fillDisc(Surface& p, double cx, double cy, double r, CColor c, double opacity) {
    paintShape(
        p, boxAround(cx - r, cy - r, cx + r, cy + r),
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        [=](double, double) { return c; }, opacity);
}

void fillDiscGradient(Surface& p, double cx, double cy, double r, CColor top, CColor bottom, double opacity) {
    paintShape(
        p, boxAround(cx - r, cy - r, cx + r, cy + r),
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        [=](double, double y) { return mix(top, bottom, std::clamp((y - (cy - r)) / (2 * r), 0.0, 1.0)); }, opacity);
}

void fillRing(Surface& p, double cx, double cy, double r0, double r1, CColor c, double opacity) {
    paintShape(
        p, boxAround(cx - r1, cy - r1, cx + r1, cy + r1),
        [=](double x, double y) {
            double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d >= r0 * r0 && d <= r1 * r1;
        },
        [=](double, double) { return c; }, opacity);
}

void fillRoundRect(Surface& p, double x0, double y0, double x1, double y1, double radius, CColor c, double opacity) {
    paintShape(
        p, boxAround(x0, y0, x1, y1),
        [=](double x, double y) {
            if (x < x0 || x > x1 || y < y0 || y > y1) return false;
            // qx and qy tell how far the point lies beyond the inner rectangle, 0 alongside it, so
            // the circle test rounds the corners. With radius 2, a point 0.5 in from both edges
            // has 1.5 each way: 4.5 exceeds 4, so it is outside.
            double qx = std::max({x0 + radius - x, x - (x1 - radius), 0.0});
            double qy = std::max({y0 + radius - y, y - (y1 - radius), 0.0});
            return qx * qx + qy * qy <= radius * radius;
        },
        [=](double, double) { return c; }, opacity);
}

void strokeLine(Surface& p, double x0, double y0, double x1, double y1, double width, CColor c, double opacity) {
    double h = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    paintShape(
        p, boxAround(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h),
        [=](double x, double y) {
            // Finds the nearest point on the segment; limiting t to its ends gives the round caps.
            // A zero-length line takes t = 0 and becomes a dot of diameter width.
            double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
            double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            return ex * ex + ey * ey <= h * h;
        },
        [=](double, double) { return c; }, opacity);
}

namespace {

// Labels are drawn at four times their size and averaged down: letters then sit at their true
// fractional places instead of whole pixels, which keeps small capitals evenly spaced.
constexpr int kTextScale = 4;

gui::FontSpec fontOf(const TextStyle& s, int scale = 1) { return {3, s.size * scale, s.style}; }

// The left edge of letter i at the given scale: the advance of the text before it plus tracking.
int letterOffset(const char* text, size_t i, const TextStyle& s, int scale) {
    std::string prefix(text, i);
    return gui::textWidth(prefix.c_str(), fontOf(s, scale)) + int(i) * s.tracking * scale;
}

int bigWidth(const char* text, const TextStyle& s, int scale = kTextScale) {
    size_t n = std::strlen(text);
    // Tracking goes between letters, not after the last; testing n > 1 also keeps the unsigned n -
    // 1 from wrapping on empty text.
    return gui::textWidth(text, fontOf(s, scale)) + (n > 1 ? int(n - 1) * s.tracking * scale : 0);
}

// The text laid down in device pixels: drawn at kTextScale times the device size, averaged down.
void drawRun(Surface& p, const char* text, int x, int baseline, const TextStyle& s, CColor c) {
    constexpr int k = kTextScale;
    const int m = k * p.scale().percent / 100;  // mask pixels per frame pixel
    const gui::FontSpec big = fontOf(s, m);
    // Both are rounded up to multiples of k, so the baseline falls between two device rows and the
    // averaging does not blur it.
    const int ascent = (gui::fontAscent(big) + k - 1) / k * k, descent = (gui::fontDescent(big) + k - 1) / k * k;
    // The 2 extra pixels are a margin of one on each side, matching the k offsets in the drawing
    // calls and the - 1 in left and top below.
    const int w = (bigWidth(text, s, m) + k - 1) / k + 2, h = (ascent + descent) / k + 2;
    Pixmap mask(w * k, h * k, gui::kBlackCColor);
    if (s.tracking == 0) {
        gui::drawText(mask, mask.bounds(), k, k + ascent, text, big, gui::kWhiteCColor);
    } else {
        const size_t n = std::strlen(text);
        for (size_t i = 0; i < n; ++i) {
            char one[2] = {text[i], 0};
            gui::drawText(mask, mask.bounds(), k + letterOffset(text, i, s, m), k + ascent, one, big, gui::kWhiteCColor);
        }
    }
    const int left = p.scale().px(x) - 1, top = p.scale().px(baseline) - ascent / k - 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sum = 0;
            for (int b = 0; b < k; ++b)
                for (int a = 0; a < k; ++a) sum += mask.get(i * k + a, j * k + b).red;
            // Half the divisor is added to round to nearest: 6 white mask pixels of 16 give (1530
            // + 8) / 16 = 96.
            p.pixels().blend(left + i, top + j, c, (sum + k * k / 2) / (k * k));
        }
}

}  // namespace

// Measured at four times the size whatever the zoom, then rounded to frame pixels, so a label's
// layout does not shift between zooms.
int measureText(const char* text, const TextStyle& style) { return (bigWidth(text, style) + kTextScale / 2) / kTextScale; }

int drawLabel(Surface& p, const char* text, int x, int baseline, Align align, const TextStyle& style) {
    int w = measureText(text, style);
    int left = align == Align::Left ? x : align == Align::Right ? x - w : x - w / 2;
    if (style.shadow) drawRun(p, text, left, baseline + 1, style, style.shadowColour);
    drawRun(p, text, left, baseline, style, style.colour);
    return left;
}

void drawLabelUp(Surface& p, const char* text, int cx, int cy, const TextStyle& style) {
    // The text drawn white on black gives its coverage, which is then laid down turned.
    const int w = measureText(text, style) + 2, h = style.size + 4, baseline = h - 3;
    Surface mask(w, h, gui::kBlackCColor, p.scale());
    TextStyle white = style;
    // A shadow drawn into the mask would count as faint coverage of the text itself, so it is laid
    // separately below.
    white.shadow = false;
    white.colour = gui::kWhiteCColor;
    drawLabel(mask, text, 1, baseline, Align::Left, white);
    // Mask row j becomes target column, mask column i a target row counted upwards.
    const int capTop = baseline - capHeight(style);
    // Centres the capitals rather than the mask: at size 8 baseline is 9 and capTop 3, so mask row
    // 6 lands on column cx.
    const int x0 = cx - (capTop + baseline) / 2, y0 = cy + w / 2;
    // In device pixels.
    const Scale z = p.scale();
    const Pixmap& m = mask.pixels();
    auto lay = [&](int dx, int dy, CColor colour) {
        for (int j = 0; j < m.height(); ++j)
            for (int i = 0; i < m.width(); ++i)
                p.pixels().blend(z.px(x0) + j + dx, z.px(y0) - i + dy, colour, m.get(i, j).red);
    };
    // An upright shadow lies one row lower, which after the quarter turn is one frame pixel to the
    // right.
    if (style.shadow) lay(z.px(1), 0, style.shadowColour);
    lay(0, 0, style.colour);
}

int capHeight(const TextStyle& style) { return int(std::lround(style.size * 0.69)); }

}  // namespace skin
