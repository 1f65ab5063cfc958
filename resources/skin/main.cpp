// velmora-skin OUTDIR: draws every bitmap of the editor's skin at each zoom as
// OUTDIR/<number>.bmp (24-bit Windows bitmaps, numbered by skinBitmapNumber) and a picture of
// the editor with the 100 % bitmaps, OUTDIR/skin-preview.png.
#include <cstdio>
#include <string>

#include "editor/toolkit/bitmap.h"
#include "editor/toolkit/png_file.h"
#include "resources/embed/skin_bitmaps.h"
#include "resources/skin/bitmaps.h"
#include "resources/skin/preview.h"

// Draws the skin zoom by zoom: drawSkin makes a full set, and each entry of kBitmapShapes is
// looked up in it, checked, encoded and written under its number. The 100 % set is kept aside and
// handed to composePreview after the loop. The first failure ends the run, so files written before
// it stay in the folder. Exit codes are 2 for wrong usage and 1 for any other failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-skin OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<skin::SkinBitmap> plain;  // the 100 % bitmaps, for the preview
    for (int percent : gui::Scale::kSteps) {
        const gui::Scale scale{percent};
        const std::vector<skin::SkinBitmap> bitmaps = skin::drawSkin(scale);
        for (const skin::BitmapShape& shape : skin::kBitmapShapes) {
            const gui::Pixmap* pixels = skin::findBitmap(bitmaps, shape.id);
            // The null test must come first, since the size tests read through the pointer.
            if (!pixels || pixels->width() != skin::deviceWidth(shape, scale) ||
                pixels->height() != skin::deviceHeight(shape, scale)) {
                std::fprintf(stderr, "velmora-skin: bitmap %d at %d %% has the wrong size\n", shape.id, percent);
                return 1;
            }
            const std::string path = folder + "/" + std::to_string(skinBitmapNumber(shape.id, percent)) + ".bmp";
            const std::vector<uint8_t> file = gui::encodeBmp(*pixels);
            FILE* out = std::fopen(path.c_str(), "wb");
            const bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
            // Buffered bytes may reach the disk only at fclose, so its result counts as well.
            if (out && std::fclose(out) != 0) return 1;
            if (!written) {
                std::fprintf(stderr, "velmora-skin: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        // composePreview dereferences its lookups unchecked, so kSteps has to contain the identity
        // scale.
        if (scale.identity()) plain = bitmaps;
    }
    const std::string preview = folder + "/skin-preview.png";
    if (!gui::writePng(preview, skin::composePreview(plain))) {
        std::fprintf(stderr, "velmora-skin: cannot write %s\n", preview.c_str());
        return 1;
    }
    return 0;
}
