// A test with a private X server of its own: Xvfb started, DISPLAY pointing at it (as it was
// again afterwards) and a connection for the test's own windows. Without Xvfb or xdotool the
// test skips, or fails when VELMORA_REQUIRE_XVFB=1.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/xvfb_server.h"

struct _XDisplay;  // Xlib's Display, left to the tests to include (its macros clash with names)

namespace velmora::test {

class XvfbTest : public ::testing::Test {
protected:
    // Derived fixtures call it first and return when it skipped or failed (IsSkipped, HasFailure).
    void SetUp() override;
    void TearDown() override;

    // The top-level window of display titled `title` (WM_NAME), or 0.
    static unsigned long findWindow(_XDisplay* display, const std::string& title);

    // Runs xdotool with the arguments against the server; its exit status.
    int xdotool(const std::vector<std::string>& arguments) const;

    // Lets the test's own connection x_ survive the loss of its server as a careful host's
    // would, by IO error handlers of the test's own that return (the default ones end the
    // process); TearDown fails the test if they heard of any other connection.
    void surviveServerLoss();
    // Kills the server as if it crashed, x_ surviving it.
    void killServer();
    // After the server is gone: a second one, with DISPLAY and x_ on it. False when it did not
    // start.
    bool useNewServer();
    // The second server once started, else the first.
    XvfbServer& currentServer();

    XvfbServer server_;
    std::string xdotool_;
    _XDisplay* x_ = nullptr;

private:
    std::string xvfb_;
    XvfbServer second_;
    std::optional<std::string> previousDisplay_;
    bool displaySet_ = false;
    bool surviving_ = false;
    int (*previousIOHandler_)(_XDisplay*) = nullptr;
};

}  // namespace velmora::test
