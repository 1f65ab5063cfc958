// The panel's small texts rasterised by stb_truetype (what the toolkit uses) and by FreeType
// with each of its hinting modes, from the same Liberation Sans file: for each size, the rows
// the ink covers below a field of that height and how much of the ink is grey (pixels covered
// only in part: the less, the crisper). Optionally writes the renderings as one PGM per size.
//
//   velmora_font_compare FONT.ttf [FOLDER]
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A picture of summed coverage, row after row. Points outside it are dropped, so the drawing
// functions need no bounds checks of their own.
struct Coverage {
    int width, height;
    std::vector<int> values;
    Coverage(int w, int h) : width(w), height(h), values(size_t(w) * size_t(h), 0) {}
    void add(int x, int y, int v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        int& c = values[size_t(y) * size_t(width) + size_t(x)];
        // Neighbouring glyphs may overlap: 200 and 100 on one pixel give 255, not 300.
        c = std::min(255, c + v);
    }
};

// As the toolkit draws: glyphs on whole pixels, pen rounded per glyph, kerning kept.
void drawStb(Coverage& out, const std::vector<unsigned char>& file, const char* text, int pixels, int baseline) {
    stbtt_fontinfo font;
    // A font that cannot be parsed leaves the picture empty, which measures as no ink.
    if (!stbtt_InitFont(&font, file.data(), 0)) return;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, float(pixels));
    // Two pixels of margin leave room for a glyph that reaches left of its origin.
    float pen = 2.0f;
    for (const char* p = text; *p; ++p) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the pen on the baseline with y growing downwards, so y0 is
        // negative for ink above it. A space has an empty box and only moves the pen.
        stbtt_GetCodepointBitmapBox(&font, *p, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            std::vector<unsigned char> glyph(size_t(w) * size_t(h));
            stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, *p);
            // Only the drawing position is rounded, and the pen keeps its fraction so that errors
            // do not add up. From 6.4, an advance of 4.4 leads to 10.8 and draws at 11, where
            // rounded steps would give 10.
            const int left = int(std::lround(pen)) + x0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) out.add(left + x, baseline + y0 + y, glyph[size_t(y) * size_t(w) + size_t(x)]);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, *p, &advance, &bearing);
        pen += float(advance) * scale;
        // Kerning belongs to a pair of characters, so the last one, followed by the terminator,
        // has none.
        if (p[1]) pen += float(stbtt_GetCodepointKernAdvance(&font, p[0], p[1])) * scale;
    }
}

// Opens a face for this one text. The face reads from `file` without copying it, so the bytes must
// stay in place until FT_Done_Face.
void drawFreeType(Coverage& out, FT_Library library, const std::vector<unsigned char>& file, const char* text,
                  int pixels, int baseline, FT_Int32 flags) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, file.data(), FT_Long(file.size()), 0, &face) != 0) return;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    // FreeType positions count 64ths of a pixel, so this is the same two-pixel margin as in
    // drawStb.
    long pen = 2 * 64;
    for (const char* p = text; *p; ++p) {
        // A character that fails to load is skipped along with its advance. The cast keeps codes
        // above 127 from turning into huge values through sign extension.
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*p)), FT_LOAD_RENDER | flags) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        // The pen is cut to a whole pixel here, not rounded: 175 is 2.73 pixels and draws at 2.
        // bitmap_top is the height of the first row above the baseline, hence the subtraction.
        for (unsigned y = 0; y < g->bitmap.rows; ++y)
            for (unsigned x = 0; x < g->bitmap.width; ++x)
                out.add(int(pen / 64) + g->bitmap_left + int(x), baseline - g->bitmap_top + int(y),
                        g->bitmap.buffer[y * unsigned(g->bitmap.pitch) + x]);
        pen += g->advance.x;
    }
    FT_Done_Face(face);
}

// The starting rows lie outside any picture used here, so the first inked pixel replaces both.
// Without ink they stay as they are.
struct Measure {
    int top = 1 << 20, bottom = -1, inked = 0, grey = 0;
};

// Ink: coverage above 1/16; grey: ink below 3/4.
Measure measure(const Coverage& c) {
    Measure m;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int v = c.values[size_t(y) * size_t(c.width) + size_t(x)];
            if (v <= 16) continue;
            ++m.inked;
            // The comparison adds 0 or 1: coverage from 17 to 191 is grey, 192 and up counts as
            // solid.
            m.grey += v < 192;
            m.top = std::min(m.top, y);
            m.bottom = std::max(m.bottom, y);
        }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_font_compare FONT.ttf [FOLDER]\n");
        return 2;
    }
    // Both rasterisers work on the font in memory, so it is read whole. A file that cannot be
    // opened leaves this empty and ends the program below.
    std::vector<unsigned char> file;
    if (FILE* f = std::fopen(argv[1], "rb")) {
        unsigned char buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
        std::fclose(f);
    }
    FT_Library library = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0) return 2;

    const char* texts[] = {"(no src)", "(no dst)", "env row 2", "sig width", "lfo 1 sine"};
    struct Mode {
        const char* name;
        bool stb;
        FT_Int32 flags;
    };
    // The flags matter to FreeType only; the stb entry carries a 0 that is not read.
    const Mode modes[] = {{"stb_truetype", true, 0},
                          {"FreeType, no hinting", false, FT_LOAD_NO_HINTING},
                          {"FreeType, light", false, FT_LOAD_TARGET_LIGHT},
                          {"FreeType, normal", false, FT_LOAD_TARGET_NORMAL},
                          {"FreeType, autohinter", false, FT_LOAD_FORCE_AUTOHINT}};
    // The menus' 8-pixel field at factor 1, 1.5 and 2, each with the largest size whose
    // parentheses fit it, baseline where the ink is centred.
    struct Size {
        int pixels, rows, baseline;
    };
    const Size sizes[] = {{8, 8, 6}, {12, 12, 9}, {16, 16, 12}};
    for (const Size& size : sizes) {
        std::printf("%d px text in a field of %d rows\n", size.pixels, size.rows);
        const int width = 8 * size.pixels;
        std::vector<Coverage> pictures;
        for (const Mode& mode : modes) {
            Measure all;
            int lowest = 1 << 20, highest = -1;
            for (const char* text : texts) {
                // The picture has four rows more than the field, and the baseline is lowered by
                // two, so ink that overshoots the field above or below is still recorded.
                Coverage c(width, size.rows + 4);
                if (mode.stb)
                    drawStb(c, file, text, size.pixels, size.baseline + 2);
                else
                    drawFreeType(c, library, file, text, size.pixels, size.baseline + 2, mode.flags);
                const Measure m = measure(c);
                all.inked += m.inked;
                all.grey += m.grey;
                // Takes the two extra rows off again, so row 0 is the top of the field and -1 lies
                // above it: ink in picture rows 2 to 9 prints as 0 to 7.
                lowest = std::min(lowest, m.top - 2);
                highest = std::max(highest, m.bottom - 2);
                // Kept mode by mode and, within a mode, text by text; the image writer relies on
                // this order.
                pictures.push_back(c);
            }
            std::printf("  %-22s ink rows %2d to %2d, %4d inked pixels, %3.0f %% of them grey\n", mode.name, lowest,
                        highest, all.inked, 100.0 * all.grey / std::max(1, all.inked));
        }
        if (argc < 3) continue;
        // One line per mode, the texts side by side, dark on white.
        const std::string name = std::string(argv[2]) + "/font-compare-" + std::to_string(size.pixels) + ".pgm";
        if (FILE* out = std::fopen(name.c_str(), "wb")) {
            const int count = int(std::size(texts)), lineHeight = size.rows + 4;
            std::fprintf(out, "P5 %d %d 255\n", width * count, lineHeight * int(std::size(modes)));
            // PGM wants whole pixel rows, so the texts are crossed once per row. Picture 3 of mode
            // 2 is at 2 * 5 + 3 = 13.
            for (size_t mode = 0; mode < std::size(modes); ++mode)
                for (int y = 0; y < lineHeight; ++y)
                    for (int t = 0; t < count; ++t)
                        for (int x = 0; x < width; ++x)
                            std::fputc(255 - pictures[mode * size_t(count) + size_t(t)].values[size_t(y) * size_t(width) + size_t(x)], out);
            std::fclose(out);
        }
    }
    FT_Done_FreeType(library);
    return 0;
}
