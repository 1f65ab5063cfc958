#include "editor/views/sample_view.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>

#include "core/base/value_math.h"
#include "editor/toolkit/draw_context.h"
#include "samples/row_sample.h"
#include "samples/sample_info.h"
#include "samples/sample_locals.h"

namespace velmora {

namespace {

constexpr int kWidthLocal = 2;
constexpr int kTextFont = 4;   // 11 px: the messages over the whole view
constexpr int kSmallFont = 6;  // 9 px: the name and format lines
// "...", the tail and the final 0 fill kSampleNameTextSize exactly (3 + 32 + 1 = 36), so the two
// sizes must change together.
constexpr size_t kKeptTail = 32;

// A multiple of 2^q towards zero, so that a higher bit width shows a coarser outline.
int coarsen(int v, int q) { return v < 0 ? -((-v >> q) << q) : (v >> q) << q; }

// The column's (lowest, highest) from the packed peak: lowest x 65536 + highest.
void unpackPeak(int32_t packed, int& lowest, int& highest) {
    highest = int16_t(uint16_t(uint32_t(packed) & 0xFFFFu));
    // Taking highest off first makes the division exact for negative peaks too: -3 and -1 pack to
    // -196609, and (-196609 + 1) / 65536 is -3.
    lowest = int((int64_t(packed) - highest) / 65536);
}

// One column of the outline: lowest to highest inclusive, or, inside the loop, everything
// but that span, from the peaks out to the view's upper and lower text lines.
void drawColumn(gui::CDrawContext& context, const ViewRect& view, int column, int32_t packed, int q, bool inLoop) {
    // Leaves 10 pixels at each end for the text; std::clamp below needs this to be 0 or more.
    const int scale = (view.h - 20) / 2;
    const int yc = view.y + ((view.h - 1) >> 1);
    int lowest, highest;
    unpackPeak(packed, lowest, highest);
    lowest = std::clamp(coarsen(lowest, q), -scale, scale);
    highest = std::clamp(coarsen(highest, q), -scale, scale);
    const int x = view.x + column;
    if (inLoop) {
        context.moveTo({x, yc + lowest});
        context.lineTo({x, view.y + 11});
        context.moveTo({x, view.y + view.h - 11});
        context.lineTo({x, yc + highest + 1});
    } else {
        context.moveTo({x, yc + lowest});
        // lineTo leaves out its end point, so the + 1 includes highest, and a silent column still
        // shows one pixel.
        context.lineTo({x, yc + highest + 1});
    }
}

void drawMarker(gui::CDrawContext& context, const ViewRect& view, int marker) {
    if (marker < view.x || marker >= view.x + view.w) return;
    context.moveTo({marker, view.y + 14});
    context.lineTo({marker, view.y + view.h - 10});
}

}  // namespace

// text must have room for kSampleNameTextSize characters.
void sampleNameText(const char* path, char* text) {
    const size_t length = std::strlen(path);
    if (length < kSampleNameTextSize) {
        std::memcpy(text, path, length + 1);
    } else {
        std::memcpy(text, "...", 3);
        std::memcpy(text + 3, path + length - kKeptTail, kKeptTail + 1);
    }
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char* c = text; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

void drawSampleView(gui::CDrawContext& context, const ViewRect& view, RowSample& sample, const Relaxed<float>* values) {
    std::lock_guard<std::mutex> lock(sample.mutex);
    const gui::CRect whole{view.x + 10, view.y, view.x + view.w - 10, view.y + view.h};
    // The name line keeps the baseline of a 10-pixel line and one row more below it, where an
    // underscore and the descenders fall.
    const gui::CRect top{whole.left, view.y, whole.right, view.y + 11};
    const gui::CRect bottom{whole.left, view.y + view.h - 10, whole.right, view.y + view.h};
    char name[kSampleNameTextSize];
    sampleNameText(sample.path, name);

    if (sample.notFound) {
        context.setFont(kTextFont);
        context.drawString("file not found", whole);
        context.setFont(kSmallFont);
        context.drawString(name, top);
        return;
    }
    if (!sample.loaded) {
        context.setFont(kTextFont);
        context.drawString("no sample loaded", whole);
        return;
    }

    using namespace samplelocal;
    const int q = truncToInt(clamp01(values[kWidthLocal]) * 4.1);
    const int start = truncToInt(values[kLoopStart]);
    const int end = truncToInt(values[kLoopEnd]);
    const bool loops = sample.loopFlag != 0;
    const int columns = std::min(view.w, int(std::size(sample.columnPeaks)));
    for (int c = 0; c < columns; ++c) {
        const int x = view.x + c;
        drawColumn(context, view, c, sample.columnPeaks[c], q, loops && start < x && x < end);
    }

    context.setFont(kSmallFont);
    context.drawString(name, top);
    char info[64];
    sampleInfoText(sample.slot, info, sizeof info, truncToInt(values[kChannel]));
    context.drawString(info, bottom);

    if (end != 0) {
        const gui::CColor colour = context.getFrameColor();
        context.setFrameColor(gui::kBlackCColor);
        context.setLineStyle(gui::LineStyle::Dotted);
        drawMarker(context, view, start);
        drawMarker(context, view, end);
        context.setLineStyle(gui::LineStyle::Solid);
        context.setFrameColor(colour);
    }
}

}  // namespace velmora
