// The X11 child window against a private Xvfb: what is shown is read back from the server, and
// pointer input comes from xdotool, as a user's would.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/services/linux_services.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_error_trap.h"
#include "tests/platform/test_support.h"
#include "tests/support/xvfb_test.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velmora::linux_platform {
namespace {

using test::ScopedEnv;
using Type = PointerEvent::Type;

// An RGB row is 647 * 3 = 1941 bytes, not a multiple of four, so tightly packed rows and rows
// padded to 32 bits have different lengths.
constexpr int kWidth = 647;
constexpr int kHeight = 429;

struct Rect {
    int x, y, width, height;
    bool operator==(const Rect&) const = default;
};

// buttons is a mask of what is held after the event: 1 left, 2 middle, 4 right. wheel defaults to
// 0 so that expected lists name it only for wheel events.
struct Event {
    Type type;
    int x, y, buttons;
    int wheel = 0;
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) {
    // Indexed by the numeric value of the type, so the names must stay in the order of the
    // enumerators.
    const char* names[] = {"Press", "Release", "Motion", "Wheel"};
    return out << names[int(e.type)] << "(" << e.x << ", " << e.y << ", buttons " << e.buttons << ", wheel "
               << e.wheel << ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

// Stores the callbacks in the order they arrive, so a test can compare whole sequences and notice
// extra or swapped events as well as absent ones.
class RecordingClient final : public ChildWindowClient {
public:
    void onPointer(const PointerEvent& e) override { events.push_back({e.type, e.x, e.y, e.buttons, e.wheel}); }
    void onExpose(int x, int y, int width, int height) override { exposes.push_back({x, y, width, height}); }

    std::vector<Event> events;
    std::vector<Rect> exposes;
};

// An RGB image of the window's size whose every pixel differs from its neighbours'.
std::vector<uint8_t> pattern(int seed) {
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            // Each channel wraps at 256: at x = 300 with seed 0, red is 44. Red changes by 1 from
            // column to column and green by 3 from row to row, so a shift by one pixel shows. The
            // seed is added to all three channels, so images with seeds 0 and 101 differ in every
            // byte.
            p[0] = uint8_t(x + seed);
            p[1] = uint8_t(y * 3 + seed);
            p[2] = uint8_t(x * 7 + y * 5 + seed);
        }
    return rgb;
}

// Works with two connections to one server. The test creates the parent, reads pixels and queries
// attributes through x_, while the child window under test talks over its own connection. X keeps
// requests in order only within a connection, so each handover needs a sync on the side that acted
// last: XSync for x_, syncWindow() for the window.
class X11ChildWindowTest : public test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // GoogleTest returns here even when the base class skipped or failed, and x_ may then be
        // unusable.
        if (IsSkipped() || HasFailure()) return;
        parent_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 800, 600, 0, 0, 0);
        XMapWindow(x_, parent_);
        // The parent must exist at the server before another connection names it as a parent.
        XSync(x_, False);
    }

    void TearDown() override {
        // Closed ahead of the base class's teardown; left to member destruction, it would close
        // only afterwards.
        window_.reset();
        XvfbTest::TearDown();
    }

    void* parentHandle() const { return reinterpret_cast<void*>(uintptr_t(parent_)); }

    void open() {
        window_ = services_.createChildWindow(parentHandle(), kWidth, kHeight, client_);
        ASSERT_NE(window_, nullptr);
        // Window ids are valid across the whole server, so x_ can use the one made over the other
        // connection.
        child_ = Window(reinterpret_cast<uintptr_t>(window_->nativeHandle()));
    }

    // Waits until the server has handled the window's requests so far: a reply on its own
    // connection comes after them.
    void syncWindow() {
        PointerState pointer;
        window_->pointer(pointer);
    }

    // Ticks until the client has at least count events (or two seconds passed), then once more.
    void tickUntil(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (client_.events.size() < count && std::chrono::steady_clock::now() < deadline) {
            syncWindow();
            window_->tick();
            if (client_.events.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The extra round collects events beyond the expected count, so that a surplus one makes
        // the comparison fail instead of going unseen.
        syncWindow();
        window_->tick();
    }

    // The child window's pixels as RGB, read from the server.
    std::vector<uint8_t> readBack() {
        XImage* image = XGetImage(x_, child_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        std::vector<uint8_t> rgb;
        if (image == nullptr) return rgb;
        rgb.reserve(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);  // Xvfb depth 24: 0xRRGGBB
                // The casts keep the low byte: 0x112233 gives 0x11, 0x22, 0x33, the same order as
                // in pattern().
                rgb.push_back(uint8_t(pixel >> 16));
                rgb.push_back(uint8_t(pixel >> 8));
                rgb.push_back(uint8_t(pixel));
            }
        XDestroyImage(image);
        return rgb;
    }

    Window parent_ = 0;
    Window child_ = 0;
    LinuxServices services_;
    RecordingClient client_;
    // Declared after client_, so it is destroyed first and does not outlive the client it was
    // given.
    std::unique_ptr<ChildWindow> window_;
};

TEST_F(X11ChildWindowTest, IsAMappedChildOfTheHostWindowOfTheAskedSize) {
    open();
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x_, child_, &attributes), 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.map_state, IsViewable);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    ASSERT_NE(XQueryTree(x_, child_, &root, &parent, &children, &count), 0);
    // Xlib allocates the list of children even though only the parent is wanted here; it is null
    // when there are none.
    if (children != nullptr) XFree(children);
    EXPECT_EQ(parent, parent_);
}

TEST_F(X11ChildWindowTest, ShowsTheDamagedPartOfTheImage) {
    open();
    const std::vector<uint8_t> first = pattern(0);
    const std::vector<uint8_t> second = pattern(101);
    window_->show({first.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
    syncWindow();
    // Asserted because the expected image below is built up from this one.
    ASSERT_EQ(readBack(), first);

    // Each rectangle of the second image lands on its own place; parts outside the window
    // or the image are left out.
    const Rect damages[] = {{100, 50, 20, 30}, {630, 420, 50, 50}, {-5, -7, 10, 10}, {700, 10, 5, 5}, {0, 200, kWidth, 1}};
    std::vector<uint8_t> expected = first;
    for (const Rect& d : damages) {
        window_->show({second.data(), kWidth, kHeight}, d.x, d.y, d.width, d.height);
        // Clips as the window should. {630, 420, 50, 50} leaves columns 630 to 646 and rows 420 to
        // 428; {-5, -7, 10, 10} leaves columns 0 to 4 and rows 0 to 2. For {700, 10, 5, 5} the
        // columns would run from 700 to below 647, so nothing changes.
        for (int y = std::max(d.y, 0); y < std::min(d.y + d.height, kHeight); ++y)
            for (int x = std::max(d.x, 0); x < std::min(d.x + d.width, kWidth); ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (size_t(y) * kWidth + x) * 3 + c;
                    expected[i] = second[i];
                }
    }
    syncWindow();
    EXPECT_TRUE(readBack() == expected);

    // An image smaller than the window shows only what it has.
    const std::vector<uint8_t> small(size_t(10) * 4 * 3, 0xEE);
    window_->show({small.data(), 10, 4}, 0, 0, kWidth, kHeight);
    syncWindow();
    const std::vector<uint8_t> shown = readBack();
    ASSERT_FALSE(shown.empty());
    // The last pixel of the 10 x 4 image is (9, 3). The pixels just below it and just right of it
    // must keep their earlier reds, 9 and 10. The factor 3 selects the red byte.
    EXPECT_EQ(shown[(size_t(3) * kWidth + 9) * 3], 0xEE);
    EXPECT_EQ(shown[(size_t(4) * kWidth + 9) * 3], expected[(size_t(4) * kWidth + 9) * 3]);
    EXPECT_EQ(shown[(size_t(3) * kWidth + 10) * 3], expected[(size_t(3) * kWidth + 10) * 3]);
}

TEST_F(X11ChildWindowTest, PointerEventsInFramePixelsWithTheButtonsHeldAfterThem) {
    open();
    const std::string w = std::to_string(child_);
    struct Case {
        const char* what;
        std::vector<std::string> input;
        std::vector<Event> expected;
    };
    // X numbers the right button 3, but its mask bit is 4. When right joins left the mask goes 1,
    // 1 + 4 = 5, then 4 once left is released, then 0. A drag keeps reporting outside the window,
    // as at (700, 480), because X holds the pointer for the window where the press began. Clicks 4
    // and 5 are the wheel, up +1 and down -1, and click 8 reports nothing. Each later case starts
    // away from where the preceding one ended, so its first move does produce a Motion.
    const Case cases[] = {
        {"left drag",
         {"mousemove", "--window", w, "10", "20", "mousedown", "1", "mousemove", "--window", w, "30", "40", "mouseup", "1"},
         {{Type::Motion, 10, 20, 0}, {Type::Press, 10, 20, 1}, {Type::Motion, 30, 40, 1}, {Type::Release, 30, 40, 0}}},
        {"right click",
         {"mousemove", "--window", w, "200", "100", "mousedown", "3", "mouseup", "3"},
         {{Type::Motion, 200, 100, 0}, {Type::Press, 200, 100, 4}, {Type::Release, 200, 100, 0}}},
        {"middle click",
         {"mousemove", "--window", w, "201", "101", "mousedown", "2", "mouseup", "2"},
         {{Type::Motion, 201, 101, 0}, {Type::Press, 201, 101, 2}, {Type::Release, 201, 101, 0}}},
        {"right joins a left press",
         {"mousemove", "--window", w, "5", "6", "mousedown", "1", "mousedown", "3", "mouseup", "1", "mouseup", "3"},
         {{Type::Motion, 5, 6, 0}, {Type::Press, 5, 6, 1}, {Type::Press, 5, 6, 5}, {Type::Release, 5, 6, 4},
          {Type::Release, 5, 6, 0}}},
        {"drag that leaves the window",
         {"mousemove", "--window", w, "600", "400", "mousedown", "1", "mousemove", "--window", w, "700", "480", "mouseup", "1"},
         {{Type::Motion, 600, 400, 0}, {Type::Press, 600, 400, 1}, {Type::Motion, 700, 480, 1},
          {Type::Release, 700, 480, 0}}},
        {"wheel notches, not buttons",
         {"mousemove", "--window", w, "50", "60", "click", "4", "click", "5", "click", "8"},
         {{Type::Motion, 50, 60, 0}, {Type::Wheel, 50, 60, 0, 1}, {Type::Wheel, 50, 60, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client_.events.clear();
        EXPECT_EQ(xdotool(c.input), 0);
        tickUntil(c.expected.size());
        EXPECT_EQ(client_.events, c.expected);
    }
}

TEST_F(X11ChildWindowTest, PointerAnswersTheWindowPositionAndButtons) {
    open();
    const std::string w = std::to_string(child_);
    struct Case {
        std::vector<std::string> input;
        int x, y, buttons;
    };
    // The rows share one pointer and run in order: the right button pressed in the third row stays
    // down until the fourth releases it and presses left, which leaves 1 alone.
    const Case cases[] = {
        {{"mousemove", "--window", w, "100", "50"}, 100, 50, 0},
        {{"mousemove", "--window", w, "700", "480"}, 700, 480, 0},  // outside the window
        {{"mousedown", "3"}, 700, 480, 4},
        {{"mouseup", "3", "mousemove", "--window", w, "0", "0", "mousedown", "1"}, 0, 0, 1},
        {{"mouseup", "1"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xdotool(c.input), 0);
        // Filled with -1, which no row expects, so a field left unwritten fails.
        PointerState pointer{-1, -1, -1, -1, -1};
        ASSERT_TRUE(window_->pointer(pointer));
        EXPECT_EQ(pointer.x, c.x);
        EXPECT_EQ(pointer.y, c.y);
        EXPECT_EQ(pointer.buttons, c.buttons);
    }
}

TEST_F(X11ChildWindowTest, ExposedPartsReachTheClient) {
    open();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (client_.exposes.empty() && std::chrono::steady_clock::now() < deadline) window_->tick();
    ASSERT_EQ(client_.exposes, (std::vector<Rect>{{0, 0, kWidth, kHeight}}));  // mapped

    client_.exposes.clear();
    // The final True asks the server to send an Expose event for the cleared area.
    XClearArea(x_, child_, 5, 6, 70, 80, True);
    XSync(x_, False);
    // XSync ensures the server has made the event, and this round trip then brings it to the
    // window's own connection, so a single tick is enough.
    syncWindow();
    window_->tick();
    EXPECT_EQ(client_.exposes, (std::vector<Rect>{{5, 6, 70, 80}}));
}

// At namespace scope because an Xlib error handler is a plain function with no argument for user
// data.
int hostErrors = 0;
int countingHandler(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

TEST_F(X11ChildWindowTest, BadParentGivesNoWindowAndLeavesTheHostsErrorHandler) {
    const Window destroyed = XCreateSimpleWindow(x_, parent_, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(x_, destroyed);
    XSetWindowAttributes none = {};
    // An InputOnly window exists but cannot have a child that shows pixels; the server answers
    // such a request with an error.
    const Window inputOnly = XCreateWindow(x_, parent_, 0, 0, 10, 10, 0, 0, InputOnly, CopyFromParent, 0, &none);
    XSync(x_, False);
    const Window parents[] = {destroyed, 0x7ffffff, inputOnly, 0};

    const XErrorHandler before = XSetErrorHandler(countingHandler);
    for (const Window parent : parents) {
        SCOPED_TRACE(parent);
        EXPECT_EQ(services_.createChildWindow(reinterpret_cast<void*>(uintptr_t(parent)), kWidth, kHeight, client_), nullptr);
    }
    // The host's errors still reach its own handler.
    XDestroyWindow(x_, destroyed);
    // Errors arrive asynchronously, so the count is settled only after this.
    XSync(x_, False);
    // One error, from destroying the dead window a second time; the four failed creations must add
    // none.
    EXPECT_EQ(hostErrors, 1);
    // XSetErrorHandler returns the handler it replaces, which shows that the test's own was still
    // installed.
    EXPECT_EQ(XSetErrorHandler(before), &countingHandler);
}

TEST_F(X11ChildWindowTest, SizesOutOfRangeGiveNoWindow) {
    // A zero, a negative and a very large side, given with a parent that is itself valid.
    const int sizes[][2] = {{0, kHeight}, {kWidth, -1}, {40000, 10}};
    for (const auto& size : sizes)
        EXPECT_EQ(services_.createChildWindow(parentHandle(), size[0], size[1], client_), nullptr);
}

TEST_F(X11ChildWindowTest, HostWindowDestroyedBeforeTheEditorCloses) {
    const std::vector<uint8_t> image = pattern(0);
    // Closed before and after the window has heard of its end. No error may reach the default
    // handler, which would end the process.
    for (const bool tickFirst : {false, true}) {
        SCOPED_TRACE(tickFirst ? "ticked" : "not ticked");
        open();
        // Destroying a window destroys its children too, so the editor's window vanishes without
        // being asked.
        XDestroyWindow(x_, parent_);
        XSync(x_, False);
        window_->show({image.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
        if (tickFirst) {
            PointerState pointer;
            EXPECT_FALSE(window_->pointer(pointer));
            window_->tick();
            EXPECT_FALSE(window_->pointer(pointer));
            window_->show({image.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
        }
        // Closing has to cope with a window that the server no longer has.
        window_.reset();
        // A new parent for the next pass, and for the teardown after the last one.
        parent_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 800, 600, 0, 0, 0);
        XMapWindow(x_, parent_);
        XSync(x_, False);
    }
}

TEST_F(X11ChildWindowTest, TheServerGoingAwayEndsOnlyTheWindowAndALaterOneOpensOnANewServer) {
    const std::vector<uint8_t> first = pattern(0);
    open();
    window_->show({first.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
    syncWindow();
    killServer();

    // What the editor goes on calling, idle after idle, fails quietly: no call may reach the
    // default IO error handlers, which would end the process.
    PointerState pointer;
    // Repeated because the first call may be the one that discovers the loss, while later ones
    // start with it already known.
    for (int i = 0; i < 3; ++i) {
        window_->tick();
        window_->show({first.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
        EXPECT_FALSE(window_->pointer(pointer));
    }
    EXPECT_EQ(window_->nativeHandle(), nullptr) << "no window to own dialogs";
    window_.reset();

    ASSERT_TRUE(useNewServer());
    // The old parent id belonged to the server that ended and means nothing to the new one.
    parent_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(x_, parent_);
    XSync(x_, False);
    open();
    // A different seed from the first image, so pixels carried over from before could not pass.
    const std::vector<uint8_t> second = pattern(7);
    window_->show({second.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
    syncWindow();
    EXPECT_TRUE(readBack() == second);
}

TEST_F(X11ChildWindowTest, ACallThatMeetsTheLostServerFailsAndTheProcessGoesOn) {
    // Past the check of the socket, as when the server ends during a call: Xlib's IO error.
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(connection->alive());
    Display* display = connection->display();
    killServer();
    {
        X11ErrorTrap trap(display);
        Window root = 0, child = 0;
        int x = 0, y = 0, rootX = 0, rootY = 0;
        unsigned int mask = 0;
        // A query has to wait for a reply, so it meets the broken connection here instead of
        // leaving a request in the output buffer.
        EXPECT_FALSE(XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask));
        XSync(display, False);
    }
    EXPECT_FALSE(connection->alive());
    connection.reset();  // closed, one more IO error
}

TEST_F(X11ChildWindowTest, TheServerEndingDuringCallsEndsOnlyTheWindow) {
    // The server killed from another thread while this one draws, ticks and polls the pointer:
    // sometimes before a call, sometimes within one.
    const std::vector<uint8_t> image = pattern(3);
    open();
    // Called before the thread starts, so it is in place whenever the kill lands.
    surviveServerLoss();
    // Atomic because the killer thread writes it while the loop reads it.
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server_.kill();
        killed = true;
    });
    PointerState pointer;
    int callsAfter = 0;
    while (callsAfter < 50) {
        // Counting starts only once the kill is known, so 50 full rounds, 150 calls, follow it
        // however long the thread took.
        if (killed) ++callsAfter;
        window_->show({image.data(), kWidth, kHeight}, 0, 0, kWidth, kHeight);
        window_->tick();
        window_->pointer(pointer);
    }
    // Joined before the checks, and the loop holds no fatal assertion that could return past a
    // running thread.
    killer.join();
    EXPECT_FALSE(window_->pointer(pointer));
    EXPECT_EQ(window_->nativeHandle(), nullptr);
    window_.reset();
}

TEST(X11ChildWindow, NoDisplayGivesNoWindow) {
    struct NoClient final : ChildWindowClient {
        void onPointer(const PointerEvent&) override {}
        void onExpose(int, int, int, int) override {}
    } client;
    LinuxServices services;
    // nullopt removes DISPLAY altogether, a different state from one that is set but empty. The
    // ScopedEnv in the loop restores the earlier value after each pass.
    const std::optional<std::string> displays[] = {std::nullopt, "", ":64999"};
    for (const auto& display : displays) {
        ScopedEnv env("DISPLAY", display);
        EXPECT_EQ(services.createChildWindow(reinterpret_cast<void*>(uintptr_t(0x200001)), kWidth, kHeight, client), nullptr);
    }
}

}  // namespace
}  // namespace velmora::linux_platform
