// The skin the generator draws: the bitmaps the editor loads, with the sizes and frames it
// cuts them by, and the surfaces its controls and views draw on.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/toolkit/bitmap.h"
#include "resources/skin/bitmaps.h"
#include "resources/skin/controls.h"

namespace {

using gui::CColor;
using gui::Pixmap;

const std::vector<skin::SkinBitmap>& theSkin() {
    static const std::vector<skin::SkinBitmap> s = skin::drawSkin();
    return s;
}
const Pixmap& bitmap(int id) {
    const Pixmap* p = skin::findBitmap(theSkin(), id);
    EXPECT_NE(p, nullptr) << id;
    static const Pixmap none;
    return p ? *p : none;
}

int luminance(CColor c) { return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000; }
bool white(CColor c) { return c == gui::kWhiteCColor; }

TEST(Skin, EveryBitmapHasTheSizeTheEditorCutsItBy) {
    struct Case {
        int id, width, height;
    };
    // Whole sizes; bitmaps with frames stack them, so their height is twice the frame's.
    const Case cases[] = {
        {128, 647, 429}, {129, 18, 93}, {130, 18, 9},  {131, 72, 44}, {132, 72, 68}, {133, 9, 13},
        {134, 45, 14},   {135, 27, 27}, {136, 5, 5},   {138, 23, 16}, {139, 18, 51}, {140, 22, 22},
        {141, 45, 14},   {142, 45, 14}, {143, 23, 16}, {146, 15, 20}, {147, 14, 36}, {151, 19, 16},
        {152, 19, 16},   {153, 19, 16}, {154, 13, 26}, {155, 12, 14},
    };
    ASSERT_EQ(theSkin().size(), std::size(cases));
    for (const Case& c : cases) {
        const Pixmap& p = bitmap(c.id);
        EXPECT_EQ(p.width(), c.width) << c.id;
        EXPECT_EQ(p.height(), c.height) << c.id;
        // What the plug-in embeds decodes to the same picture.
        const std::vector<uint8_t> file = gui::encodeBmp(p);
        const gui::BitmapRef decoded = gui::decodeBmp(file.data(), file.size());
        ASSERT_NE(decoded, nullptr) << c.id;
        EXPECT_TRUE(decoded->pixels() == p) << c.id;
    }
}

TEST(Skin, HandlesShowTheTrackOnlyAtTheirCorners) {
    for (int id : {136, 130, 133}) {
        const Pixmap& h = bitmap(id);
        const int w = h.width(), ht = h.height();
        EXPECT_TRUE(white(h.get(0, 0)) && white(h.get(w - 1, ht - 1))) << id;
        // The body is drawn everywhere else: no pure white inside.
        for (int y = 1; y < ht - 1; ++y)
            for (int x = 1; x < w - 1; ++x) EXPECT_FALSE(white(h.get(x, y))) << id << " at " << x << "," << y;
    }
}

TEST(Skin, TemplatesLetTheBackgroundShowAroundTheirStrokes) {
    // A patch keeps the background where the template is white: the corners, where knob scales
    // and slider marks are painted, must be white.
    for (int id : {135, 140, 129, 139, 134, 141, 142}) {
        const Pixmap& t = bitmap(id);
        EXPECT_TRUE(white(t.get(0, 0))) << id;
        EXPECT_TRUE(white(t.get(t.width() - 1, t.height() - 1))) << id;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const CColor c = t.get(x, y);
                EXPECT_TRUE(white(c) || c == gui::kBlackCColor) << id << " at " << x << "," << y;
            }
    }
}

TEST(Skin, ViewsFieldsAndTheInfoDisplaySitOnPaleScreens) {
    // Views draw dark row colours, menus and the info display dark text: their ground is pale.
    const Pixmap& bg = bitmap(128);
    int screens = 0;
    for (const skin::Control& c : skin::visibleControls()) {
        const velmora::ParamDesc& d = c.desc;
        const bool view = d.kind == velmora::kModuleWindow && c.rect.width() > 1 && c.rect.height() > 1;
        if (!view && d.kind != velmora::kOptionMenu && d.kind != velmora::kInfoDisplay) continue;
        ++screens;
        const gui::CRect r = c.rect.intersect(bg.bounds());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_GT(luminance(bg.get(x, y)), 150) << d.name << " row " << c.row << " at " << x << "," << y;
    }
    EXPECT_EQ(screens, 3 * (1 + 3 + 1 + 8) + 1);  // per row: signal, envelope, range, menus
    // The value box face the number is written on is pale as well.
    const Pixmap& box = bitmap(143);
    EXPECT_GT(luminance(box.get(11, 4)), 150);
}

TEST(Skin, KeysLookPressedInTheirLowerFrame) {
    for (int id : {131, 132}) {
        const Pixmap& k = bitmap(id);
        const int frame = k.height() / 2;
        // The middle of the C key, up and pressed.
        EXPECT_FALSE(k.get(3, frame / 2 + 2) == k.get(3, frame + frame / 2 + 2)) << id;
    }
}

}  // namespace

// At 150 % and 200 % every bitmap is drawn anew from the same shapes: the zoomed size with
// each frame on whole device rows, and detail finer than the 100 % pixels (no 100 % bitmap
// blown up, whose device blocks would all be of one colour).
TEST(Skin, EveryBitmapIsDrawnAtEachZoomFromTheSameShapes) {
    for (int percent : {150, 200}) {
        const gui::Scale scale{percent};
        const std::vector<skin::SkinBitmap> zoomed = skin::drawSkin(scale);
        ASSERT_EQ(zoomed.size(), std::size(skin::kBitmapShapes));
        for (const skin::BitmapShape& shape : skin::kBitmapShapes) {
            const Pixmap* p = skin::findBitmap(zoomed, shape.id);
            ASSERT_NE(p, nullptr) << shape.id;
            const int frameRows = scale.px(shape.height / shape.frames);
            EXPECT_EQ(p->width(), scale.px(shape.width)) << shape.id << " at " << percent;
            EXPECT_EQ(p->height(), shape.frames * frameRows) << shape.id << " at " << percent;
        }
        // Within the blocks of single 100 % pixels, the zoomed pictures of the background and the
        // knob's dot differ from pixel to pixel somewhere.
        for (int id : {128, 136}) {
            const Pixmap& big = *skin::findBitmap(zoomed, id);
            const Pixmap& small = bitmap(id);
            int finer = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    const CColor first = big.get(scale.px(x), scale.px(y));
                    for (int j = scale.px(y); j < scale.px(y + 1); ++j)
                        for (int i = scale.px(x); i < scale.px(x + 1); ++i) finer += !(big.get(i, j) == first);
                }
            EXPECT_GT(finer, 0) << id << " at " << percent;
        }
    }
    // The same drawing at 100 % is today's.
    const std::vector<skin::SkinBitmap> plain = skin::drawSkin(gui::Scale{100});
    for (const skin::BitmapShape& shape : skin::kBitmapShapes)
        EXPECT_TRUE(*skin::findBitmap(plain, shape.id) == bitmap(shape.id)) << shape.id;
}
