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
    gui::CDrawContext dc(background.pixels(), background.pixels().bounds());
    dc.setFrameColor(kLineGrey);
    dc.moveTo({71, 369});
    dc.lineTo({71, 420});
    dc.moveTo({576, 369});
    dc.lineTo({576, 420});
    dc.moveTo({292, 364});
    dc.lineTo({292, 339});
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

gui::BitmapRef loadSkinBitmap(int id) {
    char name[8];
    std::snprintf(name, sizeof name, "%d", id);
    const EmbeddedBytes file = skinBitmapFile(name);
    return file.data ? gui::decodeBmp(file.data, file.size) : nullptr;
}

Skin::Skin() {
    background_ = loadSkinBitmap(skin::kBackground);
    // Without its background the editor still has its size and a plain face.
    if (!background_ || background_->getWidth() <= 0 || background_->getHeight() <= 0)
        background_ = std::make_shared<gui::CBitmap>(kWindowWidth, kWindowHeight, gui::CColor{60, 60, 60, 0});
    drawGreyLines(*background_);
}

void Skin::load() {
    for (int id = skin::kFirst + 1; id <= skin::kLast; ++id)
        if (!roles_[id - skin::kFirst]) roles_[id - skin::kFirst] = loadSkinBitmap(id);
    loaded_ = true;
}

void Skin::release() {
    for (gui::BitmapRef& bitmap : roles_) bitmap.reset();
    loaded_ = false;
}

gui::BitmapRef Skin::bitmap(int id) const {
    if (id == skin::kBackground) return background_;
    if (id < skin::kFirst || id > skin::kLast) return nullptr;
    return roles_[id - skin::kFirst];
}

gui::BitmapRef Skin::noteMarker(const char* name) const {
    const gui::BitmapRef templ = bitmap(skin::kNoteMarker);
    if (!templ || !name) return nullptr;
    auto marker = std::make_shared<gui::CBitmap>(templ->pixels());
    gui::CDrawContext dc(marker->pixels(), marker->pixels().bounds());
    if (startsWith(name, "note ran")) {
        dc.setFrameColor(kMarkDark);
        dc.moveTo({3, 3});
        dc.lineTo({8, 3});
        dc.setFrameColor(kMarkLearn);
        dc.moveTo({3, 10});
        dc.lineTo({8, 10});
    } else if (std::strcmp(name, "transpose") == 0) {
        dc.setFillColor(kMarkDark);
        dc.fillEllipse({4, 1, 8, 6});
        dc.setFillColor(kMarkLearn);
        dc.fillEllipse({4, 8, 8, 13});
    } else if (startsWith(name, "note of ")) {
        dc.setFillColor(kDarkGreyBrush);
        dc.fillRect({3, 1, 9, 6});
        dc.setFillColor(kGreyBrush);
        dc.fillRect({4, 2, 8, 5});
        dc.setFillColor(kMarkLearn);
        dc.fillRect({3, 8, 9, 13});
        dc.setFillColor(kGreyBrush);
        dc.fillRect({4, 9, 8, 12});
    } else {
        return nullptr;
    }
    return marker;
}

}  // namespace velmora
