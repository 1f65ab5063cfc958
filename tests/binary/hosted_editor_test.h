// The built Velmora.so with its editor open in a host window of ours on a private Xvfb: the
// editor's child window, the host's idle, and the pointer driven by xdotool in the editor's
// coordinates.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "editor/toolkit/geometry.h"
#include "host/plugin.h"
#include "tests/support/xvfb_test.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xlib.h>

namespace velmora::test {

class HostedEditorTest : public XvfbTest {
protected:
    // Opens the editor in a 700 × 480 host window; it must make exactly one child there.
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        host_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 700, 480, 0, 0, 0);
        XMapWindow(x_, host_);
        XSync(x_, False);
        ASSERT_TRUE(plugin_.load(VELMORA_PLUGIN_PATH)) << plugin_.error();
        plugin_.start(44100.0, 512);
        ASSERT_TRUE(plugin_.openEditor(reinterpret_cast<void*>(uintptr_t(host_))));
        idle();
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        XQueryTree(x_, host_, &root, &parent, &list, &count);
        ASSERT_EQ(count, 1u);
        editor_ = list[0];
        XFree(list);
    }

    void idle(int times = 3) {
        for (int i = 0; i < times; ++i) {
            plugin_.editorIdle();
            XSync(x_, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Moves the pointer to a point of the editor, then does what (xdotool's words: "click", "1").
    void pointer(const std::vector<std::string>& what, gui::CPoint at) {
        std::vector<std::string> args = {"mousemove", "--window", std::to_string(editor_), std::to_string(at.x),
                                         std::to_string(at.y)};
        args.insert(args.end(), what.begin(), what.end());
        ASSERT_EQ(xdotool(args), 0);
        idle();
    }

    Window host_ = 0, editor_ = 0;
    vsthost::Plugin plugin_;
};

}  // namespace velmora::test
