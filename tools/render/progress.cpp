/*
 * Draws one terminal line over and over while a render runs. update() may be called as often as
 * the caller likes, since it checks the clock and returns early unless a redraw is due. finish()
 * wipes the line, and has to come before other text goes to the same terminal.
 */
#include "tools/render/progress.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace velmora::render {

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

// Cuts fractions and has no hours field: 125.9 gives "2:05" and 3600 gives "60:00".
std::string clock(double seconds) {
    const long whole = long(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* stream, int sampleRate)
    : stream_(stream), enabled_(isatty(fileno(stream)) != 0), sampleRate_(sampleRate), started_(Clock::now()) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(int64_t frame, int64_t endFrame) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (now - started_ < kQuietStart || (drawn_ && now - lastDrawn_ < kRedrawEvery)) return;
    lastDrawn_ = now;
    drawn_ = true;

    // An empty song counts as done, which avoids dividing by zero; the cap at 1.0 keeps the count
    // of dots below from going negative during the tail.
    const double done = endFrame > 0 ? std::min(1.0, double(frame) / double(endFrame)) : 1.0;
    const int filled = int(done * kBarWidth);
    std::string bar(std::size_t(filled), '#');
    bar.append(std::size_t(kBarWidth - filled), '.');
    std::string text = "\r[" + bar + "] " + std::to_string(int(done * 100)) + "%  " +
                       clock(double(std::min(frame, endFrame)) / sampleRate_) + " / " +
                       clock(double(endFrame) / sampleRate_);
    if (frame > endFrame) text += "  tail " + clock(double(frame - endFrame) / sampleRate_);
    // The escape erases what a longer earlier text left to the right; without a newline, the flush
    // is what makes the bar appear.
    std::fprintf(stream_, "%s\033[K", text.c_str());
    std::fflush(stream_);
}

void ProgressBar::finish() {
    if (!drawn_) return;
    std::fprintf(stream_, "\r\033[K");
    std::fflush(stream_);
    drawn_ = false;
}

}  // namespace velmora::render
