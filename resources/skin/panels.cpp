#include "resources/skin/panels.h"

#include <cstring>
#include <vector>

#include "resources/skin/controls.h"
#include "resources/skin/palette.h"

namespace skin {

namespace {

namespace pal = palette;

bool isLineWindow(const Control& c) {
    return c.desc.kind == velmora::kModuleWindow && (c.rect.width() == 1 || c.rect.height() == 1);
}
bool isScreenWindow(const Control& c) { return c.desc.kind == velmora::kModuleWindow && !isLineWindow(c); }

// A pale screen in a sunken bezel: dark around it, a faint light edge below and right. Screens
// that touch get all their bezels first, so that one never covers the other.
void bezel(Surface& p, const CRect& r) {
    fillRect(p, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, pal::kBezelDark);
    fillRect(p, {r.left - 1, r.bottom + 1, r.right + 2, r.bottom + 2}, pal::kBezelLight);
    fillRect(p, {r.right + 1, r.top - 1, r.right + 2, r.bottom + 2}, pal::kBezelLight);
}
void screen(Surface& p, const CRect& r) { fillVGradient(p, r, pal::kScreenTop, pal::kScreenBottom); }

// Faint dotted grid lines on a screen.
void dottedH(Surface& p, int x0, int x1, int y) {
    for (int x = x0; x < x1; x += 2) p.set(x, y, pal::kScreenGrid);
}
void dottedV(Surface& p, int x, int y0, int y1) {
    for (int y = y0; y < y1; y += 2) p.set(x, y, pal::kScreenGrid);
}

void signalScreen(Surface& p, const CRect& r) {
    screen(p, r);
    const int yc = r.top + (r.height() - 1) / 2;
    for (int i = 1; i < 8; ++i) dottedV(p, r.left + i * r.width() / 8, r.top + 2, r.bottom - 1);
    dottedH(p, r.left + 1, r.right - 1, r.top + (yc - r.top) / 2);
    dottedH(p, r.left + 1, r.right - 1, yc + (r.bottom - yc) / 2);
    fillRect(p, {r.left + 1, yc, r.right - 1, yc + 1}, pal::kScreenGrid);
}

void envelopeScreen(Surface& p, const CRect& r) {
    screen(p, r);
    dottedV(p, r.left, r.top + 1, r.bottom);
    for (int i = 1; i < 4; ++i) dottedH(p, r.left + 1, r.right - 1, r.top + i * r.height() / 4);
}

// A key range strip: each C of the keyboard gets a tick, placed where the range view puts it.
void rangeScreen(Surface& p, const CRect& r) {
    screen(p, r);
    for (int n = 24; n <= 108; n += 12) {
        const int x = r.left + 9 + (n - 24) * (r.width() - 18) / 84;
        fillRect(p, {x, r.top + 1, x + 1, r.bottom - 1}, pal::kScreenGrid);
    }
}

}  // namespace

void paintBody(Surface& p) {
    fillVGradient(p, p.bounds(), pal::kBodyTop, pal::kBodyBottom);
    fillRect(p, {0, 0, p.width(), 13}, pal::kHeader);
    fillRect(p, {0, 13, p.width(), 14}, pal::kPanelShadow);
    fillRect(p, {0, 0, p.width(), 1}, pal::kDivider);
}

void paintRowPanels(Surface& p) {
    for (int row = 0; row < 3; ++row) {
        const int top = kPanelTop + row * kRowStep, bottom = kPanelBottom + row * kRowStep;
        const CRect r{1, top, p.width() - 1, bottom};
        fillRect(p, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, pal::kPanelShadow);
        fillVGradient(p, r, pal::kPanelTop, pal::kPanelBottom);
        // A light top edge with the row's colour in it, and a dark lower edge.
        fillRect(p, {r.left, r.top, r.right, r.top + 1}, mix(pal::kPanelHighlight, pal::kRowAccent[row], 0.55));
        fillRect(p, {r.left, r.top + 1, r.right, r.top + 2}, mix(pal::kPanelTop, pal::kRowAccent[row], 0.12));
        fillRect(p, {r.left, r.bottom - 1, r.right, r.bottom}, mix(pal::kPanelBottom, pal::kPanelShadow, 0.5));
        for (int x : kDividers) {
            fillRect(p, {x, top + 4, x + 1, bottom - 4}, pal::kDivider);
            fillRect(p, {x + 1, top + 4, x + 2, bottom - 4}, pal::kDividerLight);
        }
        // The modulation slots sit in a sunken block of their own.
        const CRect mod{393, top + 62, 577, bottom - 1};
        fillRect(p, mod, pal::kInset);
        fillRect(p, {mod.left, mod.top, mod.right, mod.top + 1}, pal::kPanelShadow);
    }
}

void paintScreens(Surface& p) {
    for (const Control& c : visibleControls())
        if (isScreenWindow(c) || c.desc.kind == velmora::kInfoDisplay) bezel(p, c.rect);
    for (const Control& c : visibleControls()) {
        if (c.desc.kind == velmora::kInfoDisplay) {
            screen(p, c.rect);
            fillRect(p, {c.rect.left, c.rect.top, c.rect.right, c.rect.top + 1}, pal::kDisplayFrame);
        }
        if (!isScreenWindow(c)) continue;
        if (std::strcmp(c.desc.name, "sigWin") == 0) {
            signalScreen(p, c.rect);
        } else if (std::strcmp(c.desc.name, "rangeWin") == 0) {
            rangeScreen(p, c.rect);
        } else {
            envelopeScreen(p, c.rect);
        }
    }
    // The lowest row's signal screen reaches one pixel into the info display and is drawn over
    // its frame: a grey seam keeps the two apart there.
    for (const Control& d : visibleControls()) {
        if (d.desc.kind != velmora::kInfoDisplay) continue;
        const CRect top{d.rect.left, d.rect.top, d.rect.right, d.rect.top + 1};
        for (const Control& s : visibleControls())
            if (isScreenWindow(s) && !s.rect.intersect(top).empty()) fillRect(p, s.rect.intersect(top), pal::kScreenSeam);
    }
}

void paintPaths(Surface& p) {
    // Where a line runs into a screen, the screen stays pale: the line reads on it as it is.
    std::vector<CRect> screens;
    for (const Control& c : visibleControls())
        if (isScreenWindow(c)) screens.push_back(c.rect);
    auto onScreen = [&](int x, int y) {
        for (const CRect& s : screens)
            if (s.contains({x, y})) return true;
        return false;
    };
    auto paint = [&](const CRect& r, CColor colour, int coverage) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!onScreen(x, y)) p.blend(x, y, colour, coverage);
    };
    // A channel three pixels wide, centred on the line, with soft dark edges.
    for (const Control& c : visibleControls()) {
        // A line that reaches out of the window comes from a row that is not there.
        const CRect r = c.rect;
        if (!isLineWindow(c) || !(r.intersect(p.bounds()) == r)) continue;
        const bool across = r.height() == 1;
        const CRect channel = across ? CRect{r.left, r.top - 1, r.right, r.bottom + 1}
                                     : CRect{r.left - 1, r.top, r.right + 1, r.bottom};
        const CRect edge = across ? CRect{r.left, r.top - 2, r.right, r.bottom + 2}
                                  : CRect{r.left - 2, r.top, r.right + 2, r.bottom};
        paint(edge, pal::kPathEdge, 150);
        paint(channel, pal::kPathFill, 255);
    }
}

void paintFields(Surface& p) {
    for (const Control& c : visibleControls()) {
        const CRect& r = c.rect;
        switch (c.desc.kind) {
            case velmora::kOptionMenu:
                fillRect(p, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, pal::kBezelDark);
                fillVGradient(p, r, pal::kField, pal::kScreenBottom);
                break;
            case velmora::kValueBox:
                fillRect(p, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, pal::kBezelDark);
                fillRect(p, {r.left - 1, r.bottom + 1, r.right + 1, r.bottom + 2}, pal::kBezelLight);
                break;
            default: break;
        }
    }
}

void paintKeyboardArea(Surface& p) {
    // The key range strip's surround, from the note markers on the left to those on the right.
    fillRect(p, {38, 337, 610, 365}, pal::kBezelDark);
    // The keyboard's bed: a dark recess with a felt strip behind the keys.
    fillRect(p, {66, 365, 582, 427}, pal::kBezelDark);
    fillRect(p, {66, 427, 582, 428}, pal::kBezelLight);
    fillRect(p, {68, 366, 580, 368}, pal::kFelt);
}

}  // namespace skin
