// A private X server (Xvfb) for the tests of the X11 window, and the X tools they run against it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::test {

// The full path of an executable program found on PATH, or "" when there is none.
std::string findProgram(const char* name);

// True when the environment asks that the X tests run rather than skip (VELMORA_REQUIRE_XVFB=1).
bool xvfbRequired();

// Xvfb with one 800 x 600 screen of depth 24, on a display number the server picks itself
// (-displayfd), so that test processes running side by side never collide. It dies with the
// test process.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits until a client can connect. False, with the reason in error(),
    // when it could not be started.
    bool start(const std::string& program);
    // Kills the server at once (SIGKILL) and waits until it is gone, as when it crashes.
    void kill();
    const std::string& name() const { return name_; }  // ":N"
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};

// Runs program with the arguments (no shell) with DISPLAY set to display, and waits; its exit
// status, or -1 when it could not be run.
int runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& display);

}  // namespace velmora::test
