/*
 * SetUp finds the programs, starts the server, points DISPLAY at it and opens x_; TearDown undoes
 * the last two, and server_'s destructor stops the server afterwards.
 */
#include "tests/support/xvfb_test.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace velmora::test {

void XvfbTest::SetUp() {
    const std::string xvfb = findProgram("Xvfb");
    xdotool_ = findProgram("xdotool");
    if (xvfb.empty() || xdotool_.empty()) {
        if (xvfbRequired()) FAIL() << "Xvfb and xdotool are required (VELMORA_REQUIRE_XVFB=1)";
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_TRUE(server_.start(xvfb)) << server_.error();
    if (const char* previous = std::getenv("DISPLAY")) previousDisplay_ = previous;
    setenv("DISPLAY", server_.name().c_str(), 1);
    // Set before the connection is tried, so that TearDown restores DISPLAY even if the assertion
    // below fails.
    displaySet_ = true;
    x_ = XOpenDisplay(server_.name().c_str());
    ASSERT_NE(x_, nullptr);
}

void XvfbTest::TearDown() {
    if (x_ != nullptr) XCloseDisplay(x_);
    x_ = nullptr;
    // GoogleTest runs TearDown after a skipped or failed SetUp too.
    if (!displaySet_) return;
    if (previousDisplay_)
        setenv("DISPLAY", previousDisplay_->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

int XvfbTest::xdotool(const std::vector<std::string>& arguments) const {
    return runProgram(xdotool_, arguments, server_.name());
}

}  // namespace velmora::test
