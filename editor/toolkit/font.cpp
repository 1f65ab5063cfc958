// Text rasterised with stb_truetype from the embedded Liberation Sans faces. Glyphs sit on
// whole pixels horizontally (the pen is rounded per glyph, kerning kept) so small text stays
// crisp; rendered glyphs are kept per face, size and character.
#include "editor/toolkit/font.h"

#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "editor/toolkit/embedded_fonts.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"

namespace gui {

namespace {

// While ok is false the measuring functions answer 0 and drawText draws nothing, so a face that
// failed to load needs no other handling.
struct Face {
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0;  // font units; descent negative
};

// stb_truetype keeps a pointer to the file's bytes instead of copying them, so the embedded data
// has to outlive the face.
Face loadFace(const char* name) {
    Face face;
    const EmbeddedBytes file = embeddedFont(name);
    if (!file.data || file.size == 0) return face;
    const int offset = stbtt_GetFontOffsetForIndex(file.data, 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, file.data, offset)) return face;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &lineGap);
    face.ok = true;
    return face;
}

// Both faces load on the first call, and C++ makes that initialisation thread-safe. Only the bold
// bit of style is looked at.
const Face& faceOf(const FontSpec& font) {
    static const Face regular = loadFace("regular");
    static const Face bold = loadFace("bold");
    return font.style & kBoldFace ? bold : regular;
}

// Pixels per font unit: in a face of 2048 units to the em, 12 pixels give 12 / 2048, and an ascent
// of 1854 units comes to 10.9, which fontAscent rounds up to 11.
float scaleOf(const Face& face, const FontSpec& font) {
    return stbtt_ScaleForMappingEmToPixels(&face.info, float(fontPixels(font)));
}

// One character of a text; bytes that are no valid UTF-8 stand for themselves (Latin-1).
int nextCodepoint(const unsigned char*& p) {
    // The lead byte sets the length and the following bytes add six bits each: C3 A9 gives 3 << 6
    // | 0x29 = E9. The caller must not pass a pointer to the terminator, as p always moves on by
    // at least one byte.
    const unsigned c = *p;
    int length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (c >= 0xF8) length = 1;
    unsigned code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (int i = 1; i < length; ++i) {
        // The terminating zero fails this test too, so a sequence cut short by the end of the text
        // is not read past it. Only one byte is consumed, and decoding resumes at the next.
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return int(c);
        }
        code = code << 6 | (p[i] & 0x3F);
    }
    p += length;
    return int(code);
}

// The box is relative to the pen and the baseline, with y growing downwards, so y0 is negative for
// ink above the baseline. coverage holds width bytes a row, without padding.
struct Glyph {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// Guards the cache in glyphOf. Measuring text renders no glyphs and so does without it.
std::mutex glyphMutex;

// Call with glyphMutex held. The reference stays good as the cache grows, because unordered_map
// does not move its elements and no entry is ever removed.
const Glyph& glyphOf(const Face& face, const FontSpec& font, float scale, int codepoint) {
    static std::unordered_map<uint64_t, Glyph> cache;
    // Codepoint in bits 0 to 31, pixel size in 32 to 47, bold in 48. The scale can be left out
    // because face and size determine it.
    const uint64_t key = uint64_t(uint32_t(codepoint)) | uint64_t(uint16_t(fontPixels(font))) << 32 |
                         uint64_t(font.style & kBoldFace) << 48;
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    Glyph g;
    int x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face.info, codepoint, scale, scale, &g.x0, &g.y0, &x1, &y1);
    g.width = x1 > g.x0 ? x1 - g.x0 : 0;
    g.height = y1 > g.y0 ? y1 - g.y0 : 0;
    // A blank such as the space has an empty box; it is cached without coverage, and drawText's
    // loops then never index it.
    if (g.width > 0 && g.height > 0) {
        g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
        stbtt_MakeCodepointBitmap(&face.info, g.coverage.data(), g.width, g.height, g.width, scale, scale, codepoint);
    }
    return cache.emplace(key, std::move(g)).first->second;
}

// Walks the text: calls place(codepoint, whole-pixel x) per character and answers the final
// pen position (rounded).
template <typename Place>
int layout(const Face& face, float scale, const char* text, Place&& place) {
    if (!text) return 0;
    float pen = 0.0f;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int codepoint = *p ? nextCodepoint(p) : 0;
    while (codepoint) {
        const int next = *p ? nextCodepoint(p) : 0;
        // Only the position is rounded, never the running pen, so errors do not add up: advances
        // of 6.4 place glyphs at 0, 6 and 13, where rounding each advance would give 12.
        place(codepoint, int(std::lround(pen)));
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, codepoint, &advance, &bearing);
        pen += float(advance) * scale;
        if (next) pen += float(stbtt_GetCodepointKernAdvance(&face.info, codepoint, next)) * scale;
        codepoint = next;
    }
    return int(std::lround(pen));
}

}  // namespace

int fontPixels(const FontSpec& font) {
    if (font.size > 0) return font.size;
    switch (font.id) {
        case 4: return 11;
        case 5: return 10;
        case 6: return 9;
        default: return 12;
    }
}

int textWidth(const char* text, const FontSpec& font) {
    const Face& face = faceOf(font);
    if (!face.ok) return 0;
    // Uses the same walk as drawText, so the measured width includes the same kerning and rounding
    // as the drawn text.
    return layout(face, scaleOf(face, font), text, [](int, int) {});
}

int fontAscent(const FontSpec& font) {
    const Face& face = faceOf(font);
    return face.ok ? int(std::ceil(float(face.ascent) * scaleOf(face, font))) : 0;
}

int fontDescent(const FontSpec& font) {
    const Face& face = faceOf(font);
    return face.ok ? int(std::ceil(float(-face.descent) * scaleOf(face, font))) : 0;
}

// The parentheses span the face's tallest ascender and deepest descender.
int inkAscent(const FontSpec& font) {
    const Face& face = faceOf(font);
    if (!face.ok) return 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const float scale = scaleOf(face, font);
    stbtt_GetCodepointBitmapBox(&face.info, '(', scale, scale, &x0, &y0, &x1, &y1);
    // A box from row -9 to row 3 means 9 rows above the baseline; inkDescent answers the 3, as y1
    // is the exclusive lower edge.
    return -y0;
}

int inkDescent(const FontSpec& font) {
    const Face& face = faceOf(font);
    if (!face.ok) return 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const float scale = scaleOf(face, font);
    stbtt_GetCodepointBitmapBox(&face.info, '(', scale, scale, &x0, &y0, &x1, &y1);
    return y1;
}

void drawText(Pixmap& target, const CRect& clip, int x, int baseline, const char* text, const FontSpec& font,
              CColor color) {
    const Face& face = faceOf(font);
    const CRect area = clip.intersect(target.bounds());
    if (!face.ok || area.empty()) return;
    const float scale = scaleOf(face, font);
    std::lock_guard<std::mutex> lock(glyphMutex);
    layout(face, scale, text, [&](int codepoint, int penX) {
        const Glyph& g = glyphOf(face, font, scale, codepoint);
        const int left = x + penX + g.x0, top = baseline + g.y0;
        // Clipping moves only the box. The coverage index still counts from the unclipped left and
        // top, so a cut glyph shows its right part.
        const CRect box = CRect{left, top, left + g.width, top + g.height}.intersect(area);
        for (int py = box.top; py < box.bottom; ++py)
            for (int px = box.left; px < box.right; ++px)
                target.blend(px, py, color, g.coverage[size_t(py - top) * size_t(g.width) + size_t(px - left)]);
    });
}

}  // namespace gui
