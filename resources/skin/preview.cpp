/*
 * Composes a still picture of the editor from one set of skin bitmaps. It starts from a copy of
 * the background, then walks the visible controls and picks the drawing by each control's kind:
 * plain copies, copies that skip white, or templates combined with the background. Later controls
 * cover earlier ones where they overlap. Values, texts and curves are fixed samples, as no running
 * editor is behind them. Control rectangles serve directly as pixel positions, so the bitmaps have
 * to be the 100 % ones.
 */
#include "resources/skin/preview.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "resources/skin/controls.h"
#include "resources/skin/palette.h"

namespace skin {

namespace {

// The transparent colour of blit; the slider handles, for example, have white corners so that the
// track shows there.
constexpr CColor kWhite = gui::kWhiteCColor;

// Copies the part of a bitmap from (sx, sy) on into dest; skips white when transparent.
void blit(Pixmap& target, const Pixmap& source, const CRect& dest, int sx, int sy, bool transparent = false) {
    // The size comes from dest alone, right and bottom excluded, and nothing is clipped here, so
    // callers pass a rectangle that fits both pictures.
    for (int y = dest.top; y < dest.bottom; ++y)
        for (int x = dest.left; x < dest.right; ++x) {
            const CColor c = source.get(sx + x - dest.left, sy + y - dest.top);
            if (!transparent || !(c == kWhite)) target.set(x, y, c);
        }
}

// The template combined bitwise AND with the background under it, as the editor makes patches.
void patch(Pixmap& target, const Pixmap& background, const Pixmap& templ, const CRect& r) {
    // The template sets the size; of r only the top left corner counts. White keeps the background
    // (255 & 54 = 54) and black gives black. Reading background instead of target means that
    // anything drawn there earlier is replaced.
    for (int y = 0; y < templ.height(); ++y)
        for (int x = 0; x < templ.width(); ++x) {
            const CColor t = templ.get(x, y), b = background.get(r.left + x, r.top + y);
            target.set(r.left + x, r.top + y,
                       {uint8_t(t.red & b.red), uint8_t(t.green & b.green), uint8_t(t.blue & b.blue), 0});
        }
}

// A one-pixel line without its end point.
void line(Pixmap& p, int x0, int y0, int x1, int y1, CColor c) {
    // Bresenham's algorithm, with dy kept negative so that one error term serves both axes. From
    // (0, 0) to (2, 1) it starts with err = 1, sets (0, 0), steps both ways to (1, 1), sets that,
    // and stops on reaching (2, 1). Equal end points draw nothing.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        p.set(x0, y0, c);
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void text(Pixmap& p, const CRect& clip, const char* s, int id, int size, int baseline, CColor c, int dx = 0) {
    const gui::FontSpec f{id, size, gui::kPlainFace};
    // Centres the text between the clip's edges: for a clip from 0 to 24 and a text 4 wide, x is
    // 10. dx then shifts it, as the info display's second copy needs.
    const int x = (clip.left + clip.right - gui::textWidth(s, f)) / 2 + dx;
    gui::drawText(p, clip, x, baseline, s, f, c);
}

// What the row views would draw in their windows, for judging the screens' contrast.
void viewDrawing(Pixmap& p, const Control& c) {
    // A negative row marks a control outside the rows; others must be 0 to 2 to index kRowInk.
    const CColor ink = c.row >= 0 ? palette::kRowInk[c.row] : gui::kBlackCColor;
    const CRect& r = c.rect;
    const char* n = c.desc.name;
    const bool straight = r.width() == 1 || r.height() == 1;
    if (straight) {
        const bool shown = std::strncmp(n, "Cha", 3) != 0 && std::strcmp(n, "mixUpWin") != 0;
        // As line leaves out its end point, right or bottom is passed as the end and the last
        // pixel is still covered.
        if (shown) line(p, r.left, r.top, r.width() == 1 ? r.left : r.right, r.height() == 1 ? r.top : r.bottom, ink);
        return;
    }
    const int W = r.width() - 1, H = r.height() - 1;
    if (std::strcmp(n, "sigWin") == 0) {
        const int yc = r.top + (r.height() - 1) / 2, a = (r.height() - 1) / 2;
        int px = r.left, py = yc;
        for (int i = 0; i < r.width() - 1; ++i) {
            const double ph = 2 * 3.14159265 * i / (r.width() - 2);
            // The sum of the two sines peaks at about 1.14, so dividing by 1.15 keeps the curve
            // within 0.8 of the half height a.
            const int y = yc + int(a * 0.8 * (std::sin(ph) + 0.3 * std::sin(2 * ph)) / 1.15);
            line(p, px, py, r.left + i + 1, y, ink);
            // The next segment starts at the point this one left out, so the curve has no gaps.
            px = r.left + i + 1, py = y;
        }
        line(p, px, py, r.right, yc, ink);
    } else if (std::strcmp(n, "att window") == 0) {
        line(p, r.left + int(0.2 * (W - 6)), r.top + H, r.left + W + 1, r.top, ink);
    } else if (std::strcmp(n, "dec window") == 0) {
        // Falls from the top left to half height at xd, then holds that level to the right edge.
        const int ys = r.top + H / 2, xd = r.left + 2 + int(0.4 * (W - 33));
        line(p, r.left, r.top, xd, ys, ink);
        line(p, xd, ys, r.left + W + 1, ys, ink);
    } else if (std::strcmp(n, "rel window") == 0) {
        const int n0 = int(0.5 * (W - 6)) + 6, m = H / 2 + 1;
        line(p, r.left, r.top + W / 2, r.left + n0, r.top + W / 2 + m, ink);
    } else if (std::strcmp(n, "rangeWin") == 0) {
        // The same mapping as the ticks of rangeScreen, so the marks line up with them: note 24
        // lands at left + 9 and note 108 at right - 9.
        auto X = [&](int note) { return r.left + 9 + (note - 24) * (r.width() - 18) / 84; };
        // Each row gets a narrower range: 36 to 97, 48 to 91, 60 to 85.
        line(p, X(36 + 12 * c.row), r.top + 3, X(97 - 6 * c.row), r.top + 3, ink);
        const int t = X(60);
        // An integer-only ellipse test centred on (3, 2.5), with a limit of 252. Rows 0 and 5
        // already give 300 and stay empty; row 1 gives 108, which leaves 144 and so allows x from
        // 1 to 5.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                if ((x - 3) * (x - 3) * 36 + (2 * y - 5) * (2 * y - 5) * 12 <= 7 * 36) p.set(t + x, r.top + y, ink);
    }
}

void noteMarkerMarks(Pixmap& picture, const Control& c) {
    // The disc and rectangle helpers need a Surface, so the picture is moved into one and moved
    // back at the end. A return in between would leave the caller without its picture.
    Surface p(std::move(picture));
    const int x = c.rect.left, y = c.rect.top;
    const char* n = c.desc.name;
    if (std::strncmp(n, "note ran", 8) == 0) {
        line(p.pixels(), x + 3, y + 3, x + 8, y + 3, rgb(33, 33, 33));
    } else if (std::strcmp(n, "transpose") == 0) {
        fillDisc(p, x + 6, y + 3.5, 2.2, rgb(33, 33, 33));
    } else {
        fillRect(p, {x + 3, y + 1, x + 9, y + 6}, rgb(64, 64, 64));
        fillRect(p, {x + 4, y + 2, x + 8, y + 5}, rgb(128, 128, 128));
    }
    picture = std::move(p.pixels());
}

}  // namespace

// Every bitmap asked for here must be in the set, because the lookups are dereferenced without a
// test.
Pixmap composePreview(const std::vector<SkinBitmap>& skin) {
    const Pixmap& bg = *findBitmap(skin, id::kBackground);
    auto bmp = [&](int which) -> const Pixmap& { return *findBitmap(skin, which); };
    // A copy, so that bg stays free of controls for patch and the module windows to read from.
    Pixmap p = bg;
    // The grey lines the editor draws into the background: the keyboard's ends, a mark above it.
    for (int y = 369; y < 420; ++y) p.set(71, y, rgb(166, 166, 166)), p.set(576, y, rgb(166, 166, 166));
    for (int y = 340; y <= 364; ++y) p.set(292, y, rgb(166, 166, 166));
    for (const Control& c : visibleControls()) {
        const CRect& r = c.rect;
        const velmora::ParamDesc& d = c.desc;
        switch (d.kind) {
            case velmora::kKeyUpper:
            case velmora::kKeyLower:
                // Keys 72 pixels apart share the same bitmap columns, counted from x = 72: a key
                // at 158 reads from column 14.
                blit(p, bmp(d.kind == velmora::kKeyUpper ? id::kKeysUpper : id::kKeysLower), r, (r.left - 72) % 72, 0);
                break;
            case velmora::kTallSlider:
            case velmora::kShortSlider: {
                patch(p, bg, bmp(d.kind == velmora::kTallSlider ? id::kTallTrack : id::kShortTrack), r);
                // Middle of the travel for a handle 9 pixels high: a track 59 high puts it 25
                // below the top.
                const int top = r.top + (r.height() - 9) / 2;
                blit(p, bmp(id::kSliderHandle), {r.left, top, r.left + 18, top + 9}, 0, 0, true);
                break;
            }
            case velmora::kHorizontalSlider: {
                // The symmetric case is tested first, in the same order as rangeOf, so track and
                // background marks agree.
                const int track = d.minimum == -d.maximum ? id::kTrackSymmetric
                                  : d.minimum > d.maximum ? id::kTrackFalling
                                                          : id::kTrackRising;
                patch(p, bg, bmp(track), r);
                const int left = r.left + (r.width() - 9) / 2;
                blit(p, bmp(id::kHorizontalHandle), {left, r.top, left + 9, r.top + 13}, 0, 0, true);
                break;
            }
            case velmora::kLargeKnob:
            case velmora::kSmallKnob: {
                patch(p, bg, bmp(d.kind == velmora::kLargeKnob ? id::kLargeKnob : id::kSmallKnob), r);
                // The dot's top left corner for a knob at half its range; the dot itself is 5 by
                // 5.
                const gui::CPoint at = knobDotCorner(r, 0.5);
                blit(p, bmp(id::kKnobDot), {at.x, at.y, at.x + 5, at.y + 5}, 0, 0, true);
                break;
            }
            case velmora::kNoteMarker:
                blit(p, bmp(id::kNoteMarker), r, 0, 0);
                noteMarkerMarks(p, c);
                break;
            case velmora::kOnOffButton: {
                struct Named {
                    const char* name;
                    int id;
                };
                static const Named kButtons[] = {{"synchronize", id::kSyncButton}, {"sig mix", id::kMixButton},
                                                 {"ring mod", id::kRingModButton}, {"freq mod", id::kFreqModButton},
                                                 {"chain", id::kChainButton}};
                for (const Named& b : kButtons)
                    if (std::strcmp(d.name, b.name) == 0) blit(p, bmp(b.id), r, 0, 0);
                break;  // the help button is never shown
            }
            case velmora::kLoadButton: blit(p, bmp(id::kLoadButton), r, 0, 0); break;
            case velmora::kValueBox: {
                blit(p, bmp(id::kValueBox), r, 0, 0);
                char number[8];
                std::snprintf(number, sizeof number, "%d", std::strcmp(d.name, "pitch bend range") == 0 ? 3 : 1);
                text(p, {r.left, r.top, r.left + 24, r.top + 8}, number, 5, 8, r.top + 7, gui::kBlackCColor);
                break;
            }
            case velmora::kInfoDisplay: {
                const CRect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
                for (int x = r.left; x < r.right; ++x) p.set(x, r.top, palette::kDisplayFrame), p.set(x, r.bottom - 1, palette::kDisplayFrame);
                for (int y = r.top; y < r.bottom; ++y) p.set(r.left, y, palette::kDisplayFrame), p.set(r.right - 1, y, palette::kDisplayFrame);
                // The light copy, one pixel right and down, goes first so that the dark text lies
                // over it.
                text(p, in, "Velmora 1.0 - three-row synthesizer", 3, 0, r.top + 12, rgb(222, 222, 222), 1);
                text(p, in, "Velmora 1.0 - three-row synthesizer", 3, 0, r.top + 11, rgb(44, 44, 44));
                break;
            }
            case velmora::kOptionMenu:
                text(p, r, std::strncmp(d.name, "mod s", 5) == 0 ? "env row 1" : "flt freq", 5, 0, r.top + 8,
                     gui::kBlackCColor);
                break;
            // A window can reach beyond the picture, hence the intersection. Source and target
            // positions are equal because bg and p share coordinates.
            case velmora::kModuleWindow:
                // The window draws the background under it, then the view.
                blit(p, bg, r.intersect(bg.bounds()), r.intersect(bg.bounds()).left, r.intersect(bg.bounds()).top);
                viewDrawing(p, c);
                break;
            default: break;
        }
    }
    return p;
}

}  // namespace skin
