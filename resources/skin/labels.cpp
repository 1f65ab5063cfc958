#include "resources/skin/labels.h"

#include <cstring>

#include "core/params/catalogue/layout.h"
#include "resources/skin/controls.h"
#include "resources/skin/palette.h"
#include "resources/skin/panels.h"

namespace skin {

namespace {

namespace pal = palette;

// Where a label stands relative to its control's rectangle.
enum class Side {
    Above,        // centred, baseline just above the rectangle
    Below,        // centred, cap top just below it
    Right,        // left aligned after it, baseline at the middle plus dy
    // Faint legends in a screen's top rows, which its view leaves free.
    ScreenTopLeft,
    ScreenTopRight,
};

struct LabelSpec {
    const char* name;  // the control's parameter name
    const char* text;
    Side side;
    int dx = 0, dy = 0;
    int size = 9;
    bool once = false;  // only at the first row's control (the labels of a column of rows)
};

// clang-format off
const LabelSpec kLabels[] = {
    {"signal type",      "TYPE",    Side::Above},
    {"finetune",         "FINE",    Side::Above},
    {"width",            "WIDTH",   Side::Above},
    {"load",             "LOAD",    Side::Below},
    {"pre volume",       "PRE",     Side::Below},
    {"filter type",      "TYPE",    Side::Right, 1, -6, 8},
    {"frequency",        "FREQ",    Side::Right, 1, 3, 8},
    {"resonance",        "RES",     Side::Right, 1, 3, 8},
    {"post volume",      "POST",    Side::Below},
    {"chain",            "CHAIN",   Side::Right, 2, 3, 8},
    {"sine amount",      "DEPTH",   Side::Above},
    {"sine time",        "RATE",    Side::Above},
    {"pan",              "PAN",     Side::Above},
    {"att window",       "ATTACK",  Side::ScreenTopLeft},
    {"dec window",       "DECAY",   Side::ScreenTopLeft},
    {"dec window",       "SUSTAIN", Side::ScreenTopRight},
    {"rel window",       "RELEASE", Side::ScreenTopRight},
    {"glide",            "GLIDE",   Side::Below},
    {"volume",           "VOLUME",  Side::Below},
    {"pitch bend range", "BEND",    Side::Above},
    {"user midi cc",     "CC",      Side::Above},
    {"note of sample",   "ROOT",    Side::Above, 0, -8, 7, true},
    {"note range lower", "LOW",     Side::Above, 0, -1, 7, true},
    {"note range upper", "HIGH",    Side::Above, 0, -1, 7, true},
    {"transpose",        "TRANS",   Side::Above, 0, -8, 7, true},
};
// clang-format on

TextStyle labelStyle(int size) {
    TextStyle s;
    s.size = size;
    s.colour = pal::kLabel;
    s.shadowColour = pal::kEngraveShadow;
    return s;
}

TextStyle legendStyle() {
    TextStyle s;
    s.size = 7;
    s.colour = pal::kScreenLegend;
    s.shadow = false;
    return s;
}

// Capitals without descent, their baseline on the last of the screen's legend rows.
int legendBaseline(const CRect& screen) { return screen.top + velmora::kEnvelopeLegendRows - 1; }

void place(Surface& p, const LabelSpec& l, const CRect& r) {
    const int cx = (r.left + r.right) / 2 + l.dx;
    const TextStyle s = labelStyle(l.size);
    const TextStyle legend = legendStyle();
    switch (l.side) {
        case Side::Above: drawLabel(p, l.text, cx, r.top - 2 + l.dy, Align::Centre, s); break;
        case Side::Below: drawLabel(p, l.text, cx, r.bottom + 1 + capHeight(s) + l.dy, Align::Centre, s); break;
        case Side::Right:
            drawLabel(p, l.text, r.right + l.dx, (r.top + r.bottom) / 2 + l.dy, Align::Left, s);
            break;
        case Side::ScreenTopLeft: drawLabel(p, l.text, r.left + 3, legendBaseline(r), Align::Left, legend); break;
        case Side::ScreenTopRight: drawLabel(p, l.text, r.right - 2, legendBaseline(r), Align::Right, legend); break;
    }
}

// A title centred over its span with thin rules either side.
void title(Surface& p, const char* text, int x0, int x1) {
    TextStyle s;
    s.size = 9;
    s.tracking = 1;
    s.colour = pal::kTitle;
    s.shadow = false;
    const int w = measureText(text, s), cx = (x0 + x1) / 2, left = drawLabel(p, text, cx, 10, Align::Centre, s);
    const CColor rule = pal::kDividerLight;
    if (left - 6 > x0) fillRect(p, {x0, 6, left - 5, 7}, rule);
    if (left + w + 5 < x1) fillRect(p, {left + w + 5, 6, x1, 7}, rule);
}

}  // namespace

void paintTitles(Surface& p) {
    title(p, "SIGNAL", 6, kDividers[0] - 3);
    title(p, "FILTER", kDividers[0] + 5, kDividers[1] - 3);
    title(p, "ENVELOPE", kDividers[1] + 5, kDividers[2] - 3);
    title(p, "PAN", kDividers[2] + 5, p.width() - 4);

    for (int row = 0; row < 3; ++row) {
        const int top = kPanelTop + row * kRowStep;
        // The row's number on a badge of its colour.
        fillRoundRect(p, 4, top + 4, 15, top + 14, 2.0, pal::kRowAccent[row]);
        TextStyle n;
        n.size = 9;
        n.colour = rgb(250, 248, 244);
        n.shadow = false;
        const char digit[2] = {char('1' + row), 0};
        drawLabel(p, digit, 10, top + 12, Align::Centre, n);
        // The modulation block: its name turned up on the left, its columns' rows on the right.
        TextStyle side = labelStyle(7);
        drawLabelUp(p, "MOD", 389, top + 80, labelStyle(8));
        drawLabel(p, "SRC", 578, top + 70, Align::Left, side);
        drawLabel(p, "DST", 578, top + 80, Align::Left, side);
        drawLabel(p, "AMT", 578, top + 93, Align::Left, side);
        // The key range strip of the row gets the row's number in its colour.
        TextStyle k = labelStyle(7);
        k.colour = pal::kRowAccent[row];
        drawLabel(p, digit, 34, 345 + 8 * row, Align::Centre, k);
    }

    // The product name, small, either side of the info display.
    TextStyle name;
    name.size = 12;
    name.tracking = 3;
    name.colour = pal::kTitle;
    drawLabel(p, "VELMORA", 190, 332, Align::Right, name);
    TextStyle sub = labelStyle(7);
    sub.colour = pal::kLabelDim;
    sub.tracking = 1;
    drawLabel(p, "THREE-ROW SYNTHESIZER", 452, 331, Align::Left, sub);
}

void paintControlLabels(Surface& p) {
    for (const Control& c : visibleControls())
        for (const LabelSpec& l : kLabels)
            if (std::strcmp(c.desc.name, l.name) == 0 && !(l.once && c.row > 0)) place(p, l, c.rect);
}

}  // namespace skin
