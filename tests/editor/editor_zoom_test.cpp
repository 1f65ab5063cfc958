// The editor at 150 % and 200 %: the zoom it starts at, its size, the controls in the zoomed
// window, the skin at each zoom, and a change of zoom while open.
#include <gtest/gtest.h>

#include <memory>

#include "core/plugin/editor_frame_request.h"
#include "editor/skin.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/control.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

// Checks the editor at 100, 150 and 200 %: which zoom an instance starts with, the size the host
// is told, where controls and clicks land, how the skin scales, and how a change takes effect
// while the window is open. Tests act as the host through dispatch() or reach into the editor
// directly, while the test services hold the kept setting, the screen factor and the child window.
// Services must be set before remake(), since the new instance starts from them. The base size is
// 647 x 429; at 150 % the halves are dropped, giving 970 x 643.
class EditorZoomTest : public SynthTest {
protected:
    // Looked up at each call, because remake() replaces synth and a kept reference would still
    // point at the old instance's editor.
    SynthEditor& editor() { return *editorOf(*synth); }
    std::pair<int, int> rectSize() {
        vst::ERect* rect = nullptr;
        // A refused call or a null rectangle becomes 0 x 0, so the caller's comparison fails with
        // a readable mismatch instead of a null access.
        if (dispatch(vst::effEditGetRect, 0, 0, &rect) != 1 || !rect) return {0, 0};
        return {rect->right - rect->left, rect->bottom - rect->top};
    }
    intptr_t chooseZoom(int percent) { return dispatch(vst::effVendorSpecific, kEditorZoomCall, percent); }
    // A new instance made with the services as they are now.
    void remake() { synth = std::make_unique<SynthEffect>(recordingHost, services, &SynthEditor::make); }
};

TEST_F(EditorZoomTest, StartsAtTheKeptChoiceElseTheScreensFactor) {
    struct Case {
        int kept;
        double screen;
        int width, height;
    };
    // A kept value of 0 means no choice. A screen factor of 1.25 lands on 150 %, a kept 100 beats
    // a screen factor of 2.0, and neither a kept 175 nor a screen factor of 0.0 moves the editor
    // off 100 %.
    const Case cases[] = {
        {0, 1.0, 647, 429},   {0, 2.0, 1294, 858}, {0, 1.5, 970, 643},  {0, 1.25, 970, 643},
        {150, 2.0, 970, 643}, {100, 2.0, 647, 429}, {175, 1.0, 647, 429}, {0, 0.0, 647, 429},
    };
    for (const Case& c : cases) {
        services.setEditorZoomSetting(c.kept);
        services.setScreenScale(c.screen);
        remake();
        // The size is asked before the editor opens, so the zoom must already be settled by then;
        // the frame buffer must then agree with it.
        EXPECT_EQ(rectSize(), std::make_pair(c.width, c.height)) << c.kept << " " << c.screen;
        ASSERT_TRUE(editor().openHeadless());
        EXPECT_EQ(editor().frame()->buffer().width(), c.width);
        EXPECT_EQ(editor().frame()->buffer().height(), c.height);
        editor().close();
    }
}

TEST_F(EditorZoomTest, TheHostsFactorCountsOnlyWithoutAKeptChoice) {
    editor().setHostScale(2.0);
    EXPECT_EQ(rectSize(), std::make_pair(1294, 858));
    services.setEditorZoomSetting(150);
    remake();
    // The same host factor that gave 1294 x 858 above now changes nothing, because the kept 150
    // wins.
    editor().setHostScale(2.0);
    EXPECT_EQ(rectSize(), std::make_pair(970, 643));
}

// Every control keeps its place in the editor's pixels: at 200 % its window rectangle is twice
// today's, and the pointer at twice a point finds the view found at the point at 100 %.
TEST_F(EditorZoomTest, At200EveryControlIsTwiceItsSizeAndAClickAtTwiceItsPointHitsIt) {
    ASSERT_TRUE(editor().openHeadless());
    gui::CRect plain[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        if (gui::CControl* c = editor().control(i)) plain[i] = c->getViewSize();
    std::vector<std::pair<gui::CPoint, gui::CView*>> found;
    for (int i = 0; i < kNumParams; ++i) {
        gui::CControl* c = editor().control(i);
        // A control without an area has no centre to point at. The view found may be another one
        // lying on top, so it is recorded as found and not assumed to be control i.
        if (!c || plain[i].empty()) continue;
        const gui::CPoint centre{(plain[i].left + plain[i].right) / 2, (plain[i].top + plain[i].bottom) / 2};
        editor().frame()->setCurrentLocation(centre);
        found.emplace_back(centre, editor().frame()->getCurrentView());
    }
    std::vector<int> tags;
    // Tags identify a control across two openings, so they are read while the first opening's
    // views still exist; -1 stands for no view.
    for (auto& [where, view] : found) tags.push_back(view ? static_cast<gui::CControl*>(view)->getTag() : -1);
    editor().close();

    ASSERT_EQ(chooseZoom(200), 1);
    ASSERT_TRUE(editor().openHeadless());
    const gui::Scale zoom = editor().frame()->scale();
    ASSERT_EQ(zoom.percent, 200);
    int checked = 0;
    for (int i = 0; i < kNumParams; ++i) {
        gui::CControl* c = editor().control(i);
        if (!c) continue;
        EXPECT_EQ(c->getViewSize(), plain[i]) << i;
        // getViewSize() stays in the editor's own pixels at every zoom; px() turns it into window
        // pixels.
        const gui::CRect shown = zoom.px(c->getViewSize());
        EXPECT_EQ(shown, (gui::CRect{2 * plain[i].left, 2 * plain[i].top, 2 * plain[i].right, 2 * plain[i].bottom})) << i;
        ++checked;
    }
    // Guards against a loop that skipped nearly everything and so passed without comparing.
    EXPECT_GT(checked, 100);
    for (size_t k = 0; k < found.size(); ++k) {
        const gui::CPoint at = found[k].first;
        editor().frame()->setCurrentLocation({2 * at.x, 2 * at.y});
        gui::CView* view = editor().frame()->getCurrentView();
        EXPECT_EQ(view ? static_cast<gui::CControl*>(view)->getTag() : -1, tags[k]) << at.x << "," << at.y;
    }
}

TEST_F(EditorZoomTest, TheSkinLoadsAtEachZoomWithTheEditorsSizesAndFrames) {
    for (int id = skin::kFirst; id <= skin::kLast; ++id) {
        const gui::BitmapRef plain = loadSkinBitmap(id);
        if (!plain) continue;
        for (int percent : {150, 200}) {
            const gui::Scale zoom{percent};
            const gui::BitmapRef zoomed = loadSkinBitmap(id, zoom);
            ASSERT_NE(zoomed, nullptr) << id << " at " << percent;
            EXPECT_EQ(zoomed->getWidth(), plain->getWidth()) << id;
            EXPECT_EQ(zoomed->getHeight(), plain->getHeight()) << id;
            EXPECT_EQ(zoomed->pixels().width(), zoom.px(plain->getWidth())) << id;
            const int frames = zoomed->frames();
            // Each frame is scaled on its own and then stacked, so that all frames keep equal
            // heights. If halves are dropped, four frames of 15 rows at 150 % come to 4 * 22 = 88
            // rows, not 90.
            EXPECT_EQ(zoomed->pixels().height(), frames * zoom.px(plain->getHeight() / frames)) << id;
        }
    }
}

TEST_F(EditorZoomTest, AChangeWhileOpenResizesTheSameWindowAndAsksTheHost) {
    services.setWindowSystem(true);
    int parent = 0;
    ASSERT_EQ(dispatch(vst::effEditOpen, 0, 0, &parent), 1);
    FakeChildWindow* window = services.childWindow();
    ASSERT_NE(window, nullptr);
    // A copy, since the window's own screen changes with the zoom; the return to 100 % is compared
    // with it.
    const std::vector<uint8_t> plainScreen = window->screen();

    ASSERT_EQ(chooseZoom(200), 1);
    EXPECT_EQ(services.editorZoomSetting(), 200);  // kept as the user's choice
    EXPECT_TRUE(hostRecord().sizeWindow.empty());  // not inside the call: at the next idle
    dispatch(vst::effEditIdle);
    EXPECT_EQ(rectSize(), std::make_pair(1294, 858));
    ASSERT_EQ(hostRecord().sizeWindow.size(), 1u);
    EXPECT_EQ(hostRecord().sizeWindow[0], std::make_pair(1294, 858));
    // The pointer must be unchanged: the zoom resizes the existing child window and does not
    // create another.
    ASSERT_EQ(services.childWindow(), window);
    EXPECT_EQ(window->width(), 1294);
    EXPECT_EQ(window->height(), 858);
    // The window shows the whole new frame.
    const gui::Pixmap& buffer = editor().frame()->buffer();
    EXPECT_TRUE(std::equal(window->screen().begin(), window->screen().end(), buffer.data()));

    // Back at 100 % the window shows what it showed before.
    ASSERT_EQ(chooseZoom(100), 1);
    dispatch(vst::effEditIdle);
    EXPECT_EQ(hostRecord().sizeWindow.back(), std::make_pair(647, 429));
    EXPECT_EQ(window->width(), 647);
    EXPECT_TRUE(window->screen() == plainScreen);
    // An unsupported percentage is refused with 0.
    EXPECT_EQ(chooseZoom(120), 0);
    dispatch(vst::effEditClose);
}

TEST_F(EditorZoomTest, APictureAtAZoomLeavesTheEditorsOwn) {
    EditorFrameRequest request;
    request.zoomPercent = 200;
    // With no pixel buffer given yet, this first call serves to learn the size; the second one,
    // with rgb and capacity set, delivers the picture.
    dispatch(vst::effVendorSpecific, kEditorFrameCall, 0, &request);
    EXPECT_EQ(request.width, 1294);
    EXPECT_EQ(request.height, 858);
    std::vector<uint8_t> rgb(size_t(request.width) * size_t(request.height) * 3);
    request.rgb = rgb.data();
    request.capacity = int64_t(rgb.size());
    EXPECT_EQ(dispatch(vst::effVendorSpecific, kEditorFrameCall, 0, &request), 1);
    EXPECT_EQ(rectSize(), std::make_pair(647, 429));
    EXPECT_EQ(services.editorZoomSetting(), 0);
}

}  // namespace
}  // namespace velmora::test
