/*
 * Gives a test an X server of its own and puts DISPLAY back afterwards. SetUp finds the programs,
 * starts the server, saves DISPLAY and connects x_; TearDown also copes with a SetUp that stopped
 * part way. To outlive a killed server, x_ needs two handlers: the process-wide one for IO errors,
 * which tells x_ from other connections through hostConnection, and the exit handler of the
 * connection itself, which Xlib calls next.
 */
#include "tests/support/xvfb_test.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

namespace velmora::test {
namespace {

// The test's connection that is to survive its server, and the IO errors its handler heard of others.
std::atomic<Display*> hostConnection{nullptr};
std::atomic<int> otherIOErrors{0};

int hostIOHandler(Display* display) {
    if (display != hostConnection) ++otherIOErrors;
    return 0;
}

void hostIOExit(Display*, void*) {}

}  // namespace

void XvfbTest::SetUp() {
    xvfb_ = findProgram("Xvfb");
    xdotool_ = findProgram("xdotool");
    if (xvfb_.empty() || xdotool_.empty()) {
        if (xvfbRequired()) FAIL() << "Xvfb and xdotool are required (VELMORA_REQUIRE_XVFB=1)";
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_TRUE(server_.start(xvfb_)) << server_.error();
    if (const char* previous = std::getenv("DISPLAY")) previousDisplay_ = previous;
    setenv("DISPLAY", server_.name().c_str(), 1);
    // Still false after a skip or a failed start, when TearDown must leave DISPLAY alone.
    displaySet_ = true;
    x_ = XOpenDisplay(server_.name().c_str());
    ASSERT_NE(x_, nullptr);
}

unsigned long XvfbTest::findWindow(Display* display, const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    // Only direct children of the root are listed, bottom of the stack first, so among equal
    // titles the lowest window wins.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

void XvfbTest::TearDown() {
    // Closed while the test's handlers are still in place, because closing a connection whose
    // server is gone can raise another IO error.
    if (x_ != nullptr) XCloseDisplay(x_);
    x_ = nullptr;
    if (surviving_) {
        XSetIOErrorHandler(previousIOHandler_);
        hostConnection = nullptr;
        EXPECT_EQ(otherIOErrors, 0) << "IO errors of another connection reached the host's handler";
        otherIOErrors = 0;
    }
    if (!displaySet_) return;
    if (previousDisplay_)
        setenv("DISPLAY", previousDisplay_->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void XvfbTest::surviveServerLoss() {
    // A second call, as from killServer, must not save hostIOHandler as the previous handler.
    if (!surviving_) {
        surviving_ = true;
        previousIOHandler_ = XSetIOErrorHandler(&hostIOHandler);
    }
    hostConnection = x_;
    XSetIOErrorExitHandler(x_, &hostIOExit, nullptr);
}

void XvfbTest::killServer() {
    surviveServerLoss();
    server_.kill();
}

bool XvfbTest::useNewServer() {
    XCloseDisplay(x_);  // one more IO error, which the handlers survive
    x_ = nullptr;
    // The new x_ gets no handlers here; surviveServerLoss has to be called again before its server
    // may go.
    hostConnection = nullptr;
    if (!second_.start(xvfb_)) return false;
    setenv("DISPLAY", second_.name().c_str(), 1);
    x_ = XOpenDisplay(second_.name().c_str());
    return x_ != nullptr;
}

XvfbServer& XvfbTest::currentServer() { return second_.name().empty() ? server_ : second_; }

int XvfbTest::xdotool(const std::vector<std::string>& arguments) const {
    return runProgram(xdotool_, arguments, (second_.name().empty() ? server_ : second_).name());
}

}  // namespace velmora::test
