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

    // Runs xdotool with the arguments against the server; its exit status.
    int xdotool(const std::vector<std::string>& arguments) const;

    XvfbServer server_;
    std::string xdotool_;
    _XDisplay* x_ = nullptr;

private:
    std::optional<std::string> previousDisplay_;
    bool displaySet_ = false;
};

}  // namespace velmora::test
