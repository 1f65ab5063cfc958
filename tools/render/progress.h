// A progress bar on the terminal for renders that take more than a second. It draws nothing
// at all when its stream is not a terminal, and nothing during the first second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace velmora::render {

class ProgressBar {
public:
    ProgressBar(std::FILE* stream, int sampleRate);
    ~ProgressBar();

    // `frame` rendered so far of a song that ends at `endFrame`; beyond it the tail is shown.
    void update(int64_t frame, int64_t endFrame);
    // Clears the bar's line, if one was drawn.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    std::FILE* stream_;
    bool enabled_;
    int sampleRate_;
    Clock::time_point started_;
    Clock::time_point lastDrawn_;
    bool drawn_ = false;
};

}  // namespace velmora::render
