// Peak and RMS level of everything written, over all channels.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

namespace velmora::render {

class LevelMeter {
public:
    void add(std::span<const float> samples) {
        for (float s : samples) {
            const double a = std::fabs(double(s));
            if (a > peak_) peak_ = a;
            if (a > 1.0) ++overs_;
            sumOfSquares_ += double(s) * double(s);
        }
        count_ += samples.size();
    }

    double peak() const { return peak_; }
    double rms() const { return count_ ? std::sqrt(sumOfSquares_ / double(count_)) : 0.0; }
    // Samples beyond full scale (clipped when the file stores integers).
    uint64_t overs() const { return overs_; }

    static double toDbfs(double level) { return level > 0 ? 20.0 * std::log10(level) : -INFINITY; }

private:
    double peak_ = 0.0;
    double sumOfSquares_ = 0.0;
    uint64_t count_ = 0;
    uint64_t overs_ = 0;
};

}  // namespace velmora::render
