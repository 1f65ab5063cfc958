// An instrument with its editor opened headless, driven by mouse presses on its frame, and the
// popup menu that a press may open.
#pragma once

#include <gtest/gtest.h>

#include "editor/logo_area.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/frame.h"
#include "editor/toolkit/popup_menu.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {

class MenuTest : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        hostRecord() = HostRecord{};
        ASSERT_TRUE(editor().openHeadless());
    }
    SynthEditor& editor() { return *editorOf(*synth); }
    gui::CFrame& frame() { return *editor().frame(); }
    // The open popup menu, or null.
    gui::CPopupMenu* menu() { return frame().hasPopup() ? dynamic_cast<gui::CPopupMenu*>(frame().getCurrentView()) : nullptr; }
    void click(gui::CPoint p, int buttons = gui::kLButton) {
        frame().onMouseDown({p, buttons});
        frame().onMouseUp({p, 0});
    }
    gui::CPopupMenu* openLogoMenu() {
        click(centre(LogoArea::kRect));
        return menu();
    }
};

}  // namespace velmora::test
