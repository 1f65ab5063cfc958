// The editor in a top-level window of its own, on a GUI thread of its own: the editor's idle
// at about 30 Hz, the computer keyboard playing notes, the close button asking to quit.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::standalone {

class InstrumentHost;

class EditorWindow {
public:
    static constexpr int kIdleMs = 33;

    explicit EditorWindow(InstrumentHost& host) : host_(host) {}
    ~EditorWindow() { stop(); }

    // Opens the window titled title and the editor in it; false when there is no display.
    // quit is set when the window is closed (or its display goes away).
    bool start(const char* title, std::atomic<bool>& quit);
    // Closes the editor and the window.
    void stop();
    // A line shown in the window's title after the program's name; empty for none. Any thread.
    void setStatus(const std::string& text);

private:
    void run(std::atomic<bool>& quit, std::atomic<int>& opened);

    InstrumentHost& host_;
    std::string title_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex statusMutex_;
    std::string status_;
    bool statusChanged_ = false;
};

}  // namespace velmora::standalone
