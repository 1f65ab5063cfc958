/*
 * Formats the one-line summary of a finished render from its frame count, its format and the
 * levels the meter has gathered by the time of the call.
 */
#include "tools/render/closing_line.h"

#include <cstdio>

namespace velmora::render {

namespace {

std::string decibels(double level) {
    if (level <= 0) return "-inf dBFS";
    char text[32];
    // A level of 0.5 is 20 × log10(0.5) = -6.02, printed as "-6.0 dBFS".
    std::snprintf(text, sizeof text, "%.1f dBFS", LevelMeter::toDbfs(level));
    return text;
}

std::string duration(int64_t frames, int sampleRate) {
    const double seconds = double(frames) / sampleRate;
    const long minutes = long(seconds / 60);
    char text[32];
    // The seconds are six characters wide with leading zeros, so 125.5 s gives 2 minutes and 5.5
    // s, printed as "2:05.500".
    std::snprintf(text, sizeof text, "%ld:%06.3f", minutes, seconds - 60.0 * minutes);
    return text;
}

std::string channelWord(int channels) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    return std::to_string(channels) + " channels";
}

}  // namespace

std::string closingLine(const std::string& path, int64_t frames, int sampleRate, int channels, const AudioFormat& format,
                        const LevelMeter& meter, std::optional<double> gainDb) {
    std::string line = "Wrote " + path + ": " + duration(frames, sampleRate) + ", " + std::to_string(sampleRate) +
                       " Hz, " + channelWord(channels) + ", " + format.description() + "; peak " +
                       decibels(meter.peak()) + ", RMS " + decibels(meter.rms());
    if (gainDb) {
        char text[48];
        // The plus flag prints the sign in both directions, so a boost reads "+2.5 dB".
        std::snprintf(text, sizeof text, " (normalised by %+.1f dB)", *gainDb);
        line += text;
    }
    return line;
}

}  // namespace velmora::render
