/*
 * Supplies the editor's bitmaps at one zoom, decoded from embedded files and kept in a table by
 * id. The background is there from construction and is replaced at once by setScale; the other
 * bitmaps come with load and go with release. After a change of scale load must therefore run
 * again, or bitmap returns null for them. Note markers are made on request from a template in the
 * same table, so they need load first as well.
 */
#include "editor/skin.h"

#include <cstdio>
#include <cstring>

#include "editor/toolkit/draw_context.h"
#include "resources/embed/skin_bitmaps.h"

namespace velmora {

namespace {

constexpr int kWindowWidth = 647, kWindowHeight = 429;
constexpr gui::CColor kLineGrey{166, 166, 166, 0};
constexpr gui::CColor kMarkDark{33, 33, 33, 0};
constexpr gui::CColor kMarkLearn{122, 0, 0, 0};
// The system's dark grey and grey brushes.
constexpr gui::CColor kDarkGreyBrush{64, 64, 64, 0};
constexpr gui::CColor kGreyBrush{128, 128, 128, 0};

// The ends of the keyboard and a mark above it, drawn into the background once.
void drawGreyLines(gui::CBitmap& background) {
    // The line positions are in unscaled window units; the context gets the scale, so the same
    // numbers serve at each zoom.
    gui::CDrawContext dc(background.pixels(), {0, 0, background.getWidth(), background.getHeight()}, background.scale());
    dc.setFrameColor(kLineGrey);
    dc.moveTo({71, 369});
    dc.lineTo({71, 420});
    dc.moveTo({576, 369});
    dc.lineTo({576, 420});
    dc.moveTo({292, 364});
    dc.lineTo({292, 339});
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The bitmaps that stack two frames: the keys, the buttons, the value box and the note marker.
constexpr int kTwoFrames[] = {skin::kKeysLower,    skin::kKeysUpper,     skin::kSyncButton, skin::kValueBox,
                              skin::kLoadButton,   skin::kHelpButton,    skin::kRingModButton, skin::kMixButton,
                              skin::kFreqModButton, skin::kChainButton, skin::kNoteMarker};

int framesOf(int id) {
    for (int two : kTwoFrames)
        if (id == two) return 2;
    return 1;
}

}  // namespace

gui::BitmapRef loadSkinBitmap(int id, gui::Scale scale) {
    char name[8];
    std::snprintf(name, sizeof name, "%d", skinBitmapNumber(id, scale.percent));
    const EmbeddedBytes file = skinBitmapFile(name);
    const gui::BitmapRef decoded = file.data ? gui::decodeBmp(file.data, file.size) : nullptr;
    // At the identity scale the decoded bitmap goes out as it is. Otherwise its pixels are moved
    // into a new bitmap that knows its scale and its number of frames.
    if (!decoded || scale.identity()) return decoded;
    return std::make_shared<gui::CBitmap>(std::move(decoded->pixels()), scale, framesOf(id));
}

Skin::Skin(gui::Scale scale) : scale_(scale) { loadBackground(); }

void Skin::loadBackground() {
    background_ = loadSkinBitmap(skin::kBackground, scale_);
    // Without its background the editor still has its size and a plain face.
    if (!background_ || background_->getWidth() <= 0 || background_->getHeight() <= 0)
        background_ = std::make_shared<gui::CBitmap>(
            gui::Pixmap(scale_.px(kWindowWidth), scale_.px(kWindowHeight), gui::CColor{60, 60, 60, 0}), scale_);
    // Drawn into the pixels themselves, which is sound only because each call starts from a newly
    // made background; the fallback gets the lines too.
    drawGreyLines(*background_);
}

void Skin::setScale(gui::Scale scale) {
    // With the scale unchanged the loaded bitmaps are kept, and no new load is needed.
    if (scale == scale_) return;
    scale_ = scale;
    release();
    loadBackground();
}

void Skin::load() {
    // Fills only empty slots, so a repeated call keeps what is there and tries again what could
    // not be decoded.
    for (int id = skin::kFirst + 1; id <= skin::kLast; ++id)
        if (!roles_[id - skin::kFirst]) roles_[id - skin::kFirst] = loadSkinBitmap(id, scale_);
    loaded_ = true;
}

void Skin::release() {
    // Gives up the skin's own references only; a bitmap that is still held elsewhere lives on.
    for (gui::BitmapRef& bitmap : roles_) bitmap.reset();
    loaded_ = false;
}

gui::BitmapRef Skin::bitmap(int id) const {
    if (id == skin::kBackground) return background_;
    if (id < skin::kFirst || id > skin::kLast) return nullptr;
    // Null before load, after release, or when the bitmap could not be decoded, so callers must
    // check.
    return roles_[id - skin::kFirst];
}

gui::BitmapRef Skin::noteMarker(const char* name) const {
    const gui::BitmapRef templ = bitmap(skin::kNoteMarker);
    if (!templ || !name) return nullptr;
    // Works on a copy, because the template is shared and must stay unmarked for the next name.
    auto marker = std::make_shared<gui::CBitmap>(templ->pixels(), templ->scale(), templ->frames());
    // Each mark in its own frame, in the frame's coordinates: at a zoom a frame starts on a
    // whole device row.
    gui::Pixmap& pixels = marker->pixels();
    // frameHeight is in drawing units and frameRows in device rows: at 200 %, a bitmap 16 units
    // high has frames of 8 units and 16 rows.
    const int frameHeight = marker->getHeight() / 2, frameRows = pixels.height() / 2;
    auto inFrame = [&](int frame, auto draw) {
        // Draws in a separate pixmap of one frame, copied out and back, so a mark cannot spill
        // into the other frame. It has the marker's width because the byte offsets assume that
        // both have the same stride.
        gui::Pixmap part(pixels.width(), frameRows);
        const size_t bytes = size_t(part.stride()) * size_t(frameRows);
        std::memcpy(part.data(), pixels.data() + size_t(frame) * bytes, bytes);
        gui::CDrawContext dc(part, {0, 0, marker->getWidth(), frameHeight}, marker->scale());
        draw(dc);
        std::memcpy(pixels.data() + size_t(frame) * bytes, part.data(), bytes);
    };
    // Only the beginning has to match here and for "note of ", while "transpose" must match whole.
    // In each case frame 0 gets the dark mark and frame 1 the red one.
    if (startsWith(name, "note ran")) {
        inFrame(0, [](gui::CDrawContext& dc) {
            dc.setFrameColor(kMarkDark);
            dc.moveTo({3, 3});
            dc.lineTo({8, 3});
        });
        inFrame(1, [](gui::CDrawContext& dc) {
            dc.setFrameColor(kMarkLearn);
            dc.moveTo({3, 3});
            dc.lineTo({8, 3});
        });
    } else if (std::strcmp(name, "transpose") == 0) {
        inFrame(0, [](gui::CDrawContext& dc) {
            dc.setFillColor(kMarkDark);
            dc.fillEllipse({4, 1, 8, 6});
        });
        inFrame(1, [](gui::CDrawContext& dc) {
            dc.setFillColor(kMarkLearn);
            dc.fillEllipse({4, 1, 8, 6});
        });
    } else if (startsWith(name, "note of ")) {
        for (int frame : {0, 1})
            inFrame(frame, [frame](gui::CDrawContext& dc) {
                dc.setFillColor(frame == 0 ? kDarkGreyBrush : kMarkLearn);
                // The outer box is 6 by 5 units and the grey one inside it 4 by 3, which leaves a
                // border one unit wide; only the border's colour tells the frames apart.
                dc.fillRect({3, 1, 9, 6});
                dc.setFillColor(kGreyBrush);
                dc.fillRect({4, 2, 8, 5});
            });
    } else {
        // Any other name has no marker, and the copy is discarded.
        return nullptr;
    }
    return marker;
}

}  // namespace velmora
