// The editor opened without a window: its frame, the controls' places and faces, open and close.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/params/catalogue/row_catalogue.h"
#include "core/plugin/editor_frame_request.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/knob.h"
#include "editor/toolkit/option_menu.h"
#include "editor/toolkit/param_display.h"
#include "editor/toolkit/png_file.h"
#include "editor/value_kick_button.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

class EditorTest : public SynthTest {
protected:
    SynthEditor& editor() { return *editorOf(*synth); }
    const gui::Pixmap& frameBuffer() { return editor().frame()->buffer(); }
    gui::CColor pixel(int x, int y) { return frameBuffer().get(x, y); }

    // Keeps a picture of the frame for a person to look at when VELMORA_TEST_PICTURES names a folder.
    void keepPicture(const char* name) {
        if (const char* folder = std::getenv("VELMORA_TEST_PICTURES"))
            gui::writePng(std::string(folder) + "/" + name + ".png", frameBuffer());
    }
};

TEST_F(EditorTest, SizeIsKnownBeforeOpenAndMatchesTheFrame) {
    vst::ERect* rect = nullptr;
    ASSERT_EQ(dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 647);
    EXPECT_EQ(rect->bottom - rect->top, 429);
    ASSERT_TRUE(editor().openHeadless());
    EXPECT_EQ(frameBuffer().width(), 647);
    EXPECT_EQ(frameBuffer().height(), 429);
    keepPicture("editor-first-program");
}

TEST_F(EditorTest, GreyLinesMarkTheKeyboardEnds) {
    // The key ranges and their markers kept clear of middle C's line, which they would cover.
    for (int row = 0; row < 3; ++row)
        for (int local : {kKeyLow, kKeyHigh, kSampleNote, kTransposeNote})
            synth->setParameter(rowParamIndex(row, local), local == kKeyHigh ? 100.0f : 72.0f);
    ASSERT_TRUE(editor().openHeadless());
    const gui::CColor grey{166, 166, 166, 0};
    for (int y = 369; y < 420; ++y) {
        EXPECT_EQ(pixel(71, y), grey) << "y " << y;
        EXPECT_EQ(pixel(576, y), grey) << "y " << y;
    }
    for (int y = 340; y <= 364; ++y) EXPECT_EQ(pixel(292, y), grey) << "y " << y;
}

TEST_F(EditorTest, ControlsStandWhereTheirKindPutsThem) {
    ASSERT_TRUE(editor().openHeadless());
    struct Case {
        int index;
        gui::CRect rect;
    };
    const Case cases[] = {
        {rowParamIndex(0, kSignalType), {3, 56, 30, 83}},       // large knob
        {rowParamIndex(0, kFinetune), {36, 30, 58, 52}},        // small knob, one pixel up
        {rowParamIndex(0, kAttack), {395, 63, 440, 77}},        // horizontal slider, four pixels left
        {rowParamIndex(1, kSustain), {513, 120, 531, 171}},     // short slider, four pixels up
        {rowParamIndex(0, kLoad), {40, 88, 55, 98}},            // load button
        {kGlobalFirst + 3, {42, 376, 65, 384}},                 // value box
        {kGlobalFirst, {198, 319, 443, 334}},                   // info display
        {rowParamIndex(2, kSynchronize), {485, 274, 508, 282}}, // sync button
        {rowParamIndex(1, kRingMod), {269, 144, 288, 152}},     // mix buttons of rows 2 and 3
        {rowParamIndex(0, kChain), {592, 88, 605, 101}},
        {rowParamIndex(0, kSigWin), {76, 28, 252, 112}},
        {rowParamIndex(0, 17), {299, -34, 300, 69}},            // mixUpWin reaches above the window
        {rowParamIndex(2, kNoteOfSample), {40, 355, 52, 362}},  // markers step by 8 pixels
        {rowParamIndex(0, kModSourceFirst + 2), {487, 78, 530, 86}},
        {0, {72, 368, 78, 402}},                                // C0, upper part
        {84, {72, 402, 82, 424}},                 // C0, lower part
    };
    for (const Case& c : cases) {
        gui::CControl* control = editor().control(c.index);
        ASSERT_NE(control, nullptr) << c.index;
        EXPECT_EQ(control->getViewSize(), c.rect) << c.index;
        // The real size goes back into the descriptor.
        const ParamDesc* d = synth->descriptor(c.index);
        EXPECT_EQ(d->width, c.rect.width()) << c.index;
        EXPECT_EQ(d->height, c.rect.height()) << c.index;
    }
    // Hidden values have a control with no size, and the help button is out of the frame.
    gui::CControl* hidden = editor().control(rowParamIndex(1, kPathFirst));
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->getViewSize().empty());
    ASSERT_NE(editor().control(kGlobalFirst + 4), nullptr);
    EXPECT_FALSE(editor().frame()->contains(editor().control(kGlobalFirst + 4)));
}

TEST_F(EditorTest, KnobHandleFollowsTheValue) {
    ASSERT_TRUE(editor().openHeadless());
    const int pan = rowParamIndex(0, kPan);
    auto* knob = dynamic_cast<gui::CKnob*>(editor().control(pan));
    ASSERT_NE(knob, nullptr);
    for (float value : {0.0f, 1.0f}) {
        synth->setParameter(pan, value);
        editor().idle();
        const gui::CPoint at = knob->handlePosition(value);
        const gui::CPoint other = knob->handlePosition(1.0f - value);
        // The handle's middle pixel is drawn where the value puts it and not at the other end.
        EXPECT_NE(pixel(at.x + 2, at.y + 2), pixel(other.x + 2, other.y + 2)) << value;
    }
}

TEST_F(EditorTest, ValueBoxesShowTheirWholeNumber) {
    ASSERT_TRUE(editor().openHeadless());
    auto* bend = dynamic_cast<ValueKickButton*>(editor().control(kGlobalFirst + 3));
    auto* cc = dynamic_cast<ValueKickButton*>(editor().control(kGlobalFirst + 5));
    ASSERT_NE(bend, nullptr);
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(bend->shownNumber(1.0f), 24);
    EXPECT_EQ(bend->shownNumber(0.5f), 12);
    EXPECT_EQ(bend->shownNumber(0.0f), 0);
    EXPECT_EQ(cc->shownNumber(0.5f), 63);

    // Different numbers draw different faces; the same number the same face.
    auto face = [&](float value) {
        synth->setParameter(kGlobalFirst + 3, value);
        editor().idle();
        std::string pixels;
        for (int y = 376; y < 384; ++y)
            for (int x = 42; x < 65; ++x) pixels += char(pixel(x, y).red);
        return pixels;
    };
    const std::string twelve = face(0.5f), twentyFour = face(1.0f);
    EXPECT_NE(twelve, twentyFour);
    EXPECT_EQ(face(0.5f), twelve);
}

TEST_F(EditorTest, MenusListTheirEntriesAndFollowTheirValue) {
    ASSERT_TRUE(editor().openHeadless());
    auto* source = dynamic_cast<gui::COptionMenu*>(editor().control(rowParamIndex(1, kModSourceFirst)));
    auto* dest = dynamic_cast<gui::COptionMenu*>(editor().control(rowParamIndex(1, kModDestFirst + 3)));
    ASSERT_NE(source, nullptr);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(source->getNbEntries(), 16);
    EXPECT_STREQ(source->getEntry(15), "mouse y");
    EXPECT_EQ(dest->getNbEntries(), 10);
    EXPECT_STREQ(dest->getEntry(4), "flt freq");
    synth->setParameter(rowParamIndex(1, kModSourceFirst), 7.0f);
    EXPECT_EQ(source->getCurrent(), 7);
}

TEST_F(EditorTest, OpeningAgainGivesTheSameFrame) {
    ASSERT_TRUE(editor().openHeadless());
    const gui::Pixmap first = frameBuffer();
    editor().close();
    EXPECT_EQ(editor().control(rowParamIndex(0, kPan)), nullptr);
    ASSERT_TRUE(editor().openHeadless());
    EXPECT_TRUE(frameBuffer() == first);
    editor().close();
    ASSERT_TRUE(editor().openHeadless());
    EXPECT_TRUE(frameBuffer() == first);
}

TEST_F(EditorTest, StoredHelpSwitchDoesNotOpenTheManualWithTheWindow) {
    synth->setParameter(kGlobalFirst + 4, 1.0f);  // opens the manual once, as asked
    for (int i = 0; i < 1000 && synth->manualRequestRunning(); ++i)  // on a thread of its own
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const size_t opened = services.openedDocuments().size() + services.shownMessages().size();
    ASSERT_TRUE(editor().openHeadless());
    EXPECT_EQ(services.openedDocuments().size() + services.shownMessages().size(), opened);
    EXPECT_EQ(editor().control(kGlobalFirst + 4)->getValue(), 1.0f);
}

TEST_F(EditorTest, HostWithoutWindowSystemGetsNoEditor) {
    int parent = 1;
    EXPECT_EQ(dispatch(vst::effEditOpen, 0, 0, &parent), 0);
    EXPECT_FALSE(editor().isOpen());
    EXPECT_EQ(dispatch(vst::effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(dispatch(vst::effEditIdle), 1);
    EXPECT_EQ(dispatch(vst::effEditClose), 1);
}

TEST_F(EditorTest, PictureCallAnswersTheFrame) {
    EditorFrameRequest request;
    EXPECT_EQ(dispatch(vst::effVendorSpecific, kEditorFrameCall, 0, &request), 0);  // no room yet
    ASSERT_EQ(request.width, 647);
    ASSERT_EQ(request.height, 429);
    std::vector<uint8_t> rgb(size_t(647) * 429 * 3);
    request.rgb = rgb.data();
    request.capacity = int64_t(rgb.size());
    ASSERT_EQ(dispatch(vst::effVendorSpecific, kEditorFrameCall, 0, &request), 1);
    EXPECT_FALSE(editor().isOpen());  // opened for the picture only
    ASSERT_TRUE(editor().openHeadless());
    EXPECT_EQ(std::memcmp(rgb.data(), frameBuffer().data(), rgb.size()), 0);
    EXPECT_EQ(dispatch(vst::effVendorSpecific, 12345, 0, &request), 0);
}

TEST_F(EditorTest, DestroyingWithTheWindowOpenClosesIt) {
    ASSERT_TRUE(editor().openHeadless());
    synth.reset();  // no crash, no leak (the sanitizer and valgrind runs check)
}

}  // namespace
}  // namespace velmora::test
